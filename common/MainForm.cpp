/*
 * Gives forms typed access to the registry's one main window.
 */
#include "common/MainForm.h"

#include "ui/FormRegistry.h"

MainForm& olv() {
    return dynamic_cast<MainForm&>(forms.mainWindow());
}
