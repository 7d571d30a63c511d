// Typed preference readings for the player data: an entry stored with another type than the one the
// player data keeps under its key reads as the default (with one log line naming the key), so a
// hand-edited or foreign store never turns into surprising values.
#pragma once

#include <string>

namespace player_prefs {

bool readBool(const std::string& key, bool defaultValue);
int readInt(const std::string& key, int defaultValue);
/// Float and double entries are both accepted: both are stored fractions.
float readFloat(const std::string& key, float defaultValue);
double readDouble(const std::string& key, double defaultValue);
std::string readString(const std::string& key, const std::string& defaultValue);

}  // namespace player_prefs
