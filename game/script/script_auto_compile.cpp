// ScriptScn::autoComplie: the development recompilation of a script whose
// source is newer than its compiled file, by the compile tool in the
// installation's Tool folder, before the load that follows reads it.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/kx3_script.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

void ScriptScn::autoComplie(const char* path, const char* suffix, const char* tool) {
    KX3App* app = getApp();
    if (app == nullptr || !app->isCompileOn() || path == nullptr) {
        return;
    }
    // Folder and file name of the compiled path; the source folder is the
    // folder cut at its first "/dat".
    char folder[260];
    char name[260];
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    if (backslash != nullptr && (slash == nullptr || backslash > slash)) {
        slash = backslash;
    }
    snprintf_s(folder, sizeof folder, "%.*s", slash != nullptr ? static_cast<int>(slash - path) : 0, path);
    snprintf_s(name, sizeof name, "%s", slash != nullptr ? slash + 1 : path);
    if (char* dot = std::strrchr(name, '.')) {
        *dot = '\0';
    }
    if (char* dat = std::strstr(folder, "/dat")) {
        *dat = '\0';
    }
    char source[260];
    snprintf_s(source, sizeof source, "%s%s/%s%s", "", folder, name, suffix);

    std::int64_t sourceTime = 0;
    std::int64_t compiledTime = 0;
    const bool sourceExists = Platform::getLastWriteTime(source, &sourceTime);
    const bool compiledExists = Platform::getLastWriteTime(path, &compiledTime);
    const bool newer = sourceExists && (!compiledExists || sourceTime > compiledTime);
    frameworkLog(2, "ScriptScn::autoComplie( %d, %s ) %s\n", newer ? 1 : 0, source, path);
    if (!newer) {
        return;
    }
    const char* root = app->getInstallRoot();
    char program[260];
    char commandLine[512];
    char workFolder[260];
    snprintf_s(program, sizeof program, "%sTool/%s", root, tool);
    snprintf_s(commandLine, sizeof commandLine, "%sTool\\%s %s /PAUSE_ON", root, tool, name);
    snprintf_s(workFolder, sizeof workFolder, "%s%s", root, folder);
    // The tool runs in the source folder; this process keeps its own folder,
    // which other threads resolve relative paths against.
    const char* arguments[] = {name, "/PAUSE_ON", nullptr};
    if (Platform::runProgramAndWait(program, arguments, workFolder) < 0) {
        frameworkLog(2, "%s の起動に失敗。\n", commandLine);
    }
}
