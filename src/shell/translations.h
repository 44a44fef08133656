#pragma once

// Qt's own dialogs (message boxes, file and print dialogs) speak Bulgarian
// like the rest of the program, whatever the system's language.
void installBulgarianTranslations();
