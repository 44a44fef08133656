#include "shell/form_main.h"

void TmainForm::buildNomenclatureCommands() {}
