#include "basedialog.h"

#include "prompter.h"

int BaseDialog::exec() {
    return promptExec(this);
}
