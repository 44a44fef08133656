#include "shell/form_main.h"

void TmainForm::buildPrintCommands() {}

std::unique_ptr<DocPrintDialog> TmainForm::createPrintDialog(int) { return nullptr; }
