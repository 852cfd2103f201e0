// What the game's settings reader makes of a ".inf" file: the file is read
// as the settings of a map object (active, collision on) whose model is the
// model kit with its object nodes, leg joints and collision bodies on a
// physics world, its groups assigned by node name as placing does; then the
// object's state is listed, and every line the reader logged.
#pragma once

#include <cstdint>
#include <string>

class ObjectWork;

namespace InfTool {

// The model the settings are read for, shared by the checker and the fuzz
// target: the engine modules started once, the model kit and a physics world
// installed as the objects' world for the bench's life. The log sink in
// place while it is made sees the start-up's lines.
class SettingsBench {
public:
    SettingsBench();
    ~SettingsBench();
    SettingsBench(const SettingsBench&) = delete;
    SettingsBench& operator=(const SettingsBench&) = delete;
    bool isReady() const { return m_ready; }
    // The kit as the object's model (bodies of every collision kind), with
    // bounds and groups as placing gives them; false when it cannot be made.
    bool setUp(ObjectWork& object) const;

private:
    struct Parts;
    Parts* m_parts = nullptr;
    bool m_ready = false;
};

// False when the model cannot be made or the file cannot be opened (out then
// says why).
bool checkSettings(const std::string& path, std::string& out);
// The simple-particle definition reader over the file: every definition as
// applied, then the reader's log lines; false when it cannot be opened.
bool checkParticles(const std::string& path, std::string& out);

}  // namespace InfTool
