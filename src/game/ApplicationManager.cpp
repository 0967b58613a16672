/*
 * Exposes a quit action that content can bind by name and passes it straight to the application.
 */
#include "game/ApplicationManager.h"

#include "platform/app.h"

namespace lurk {

void ApplicationManager::describe(Describe<ApplicationManager>& d) { d.method("Quit", &ApplicationManager::Quit); }

void ApplicationManager::Quit() { app().quit(); }

}  // namespace lurk
