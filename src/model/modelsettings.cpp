#include "modelsettings.h"

namespace {
ModelSettingsProvider& provider() {
    static ModelSettingsProvider p;
    return p;
}
} // namespace

void setModelSettingsProvider(ModelSettingsProvider p) {
    provider() = std::move(p);
}

ModelSettings currentModelSettings() {
    ModelSettings s;
    if (provider())
        provider()(s);
    return s;
}
