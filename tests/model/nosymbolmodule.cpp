// A module that is no province module: it lacks GetTaxManager.
extern "C" __attribute__((visibility("default"))) int VarnookSomethingElse() {
    return 42;
}
