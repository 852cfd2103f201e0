// Entry point of the settings tool.
#include "src/tool/Tessaly/tessaly_app.h"

namespace {

Tessaly::CTessalyApp theApp;

}  // namespace

int main() {
    Tessaly::ToolEnvironment environment;
    int status = 0;
    theApp.initInstance(environment, status);
    return status;
}
