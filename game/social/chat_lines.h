#pragma once

#include <cstdint>
#include <string>

// The chat lines the player sends, as their JSON text (the members of SocketMessages). The
// sender is the logged-in player and the send time the server clock's second, as decimal text.
// The socket server replaces the sender's id, name and clan with those it registered.

namespace Galdora::ChatLines {

// A global line {"type":1,"mt":0,"msg":{"ms","userName","userId","time","clanName","clanId"}};
// a clan invitation carries the clan's name and id, a plain line "" and -1.
std::string globalLine(const std::string& text, const std::string& clanName = {},
                       int64_t clanId = -1);
// A clan line {"type":1,"mt":1,"msg":{"message","ms","un","clanId","lid":1,"t"}}.
std::string clanLine(const std::string& text, int64_t clanId);

}  // namespace Galdora::ChatLines
