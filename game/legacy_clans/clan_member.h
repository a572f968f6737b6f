#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <string>

namespace Galdora {

// One member of an older clan, read from an element of a clan reply's "Members".
class ClanMember {
  public:
    // Control-button actions of the information panel; none until it sets them.
    static constexpr int kNoAction = -1;

    // Fills the member from the element and its 1-based position in the list; a missing, null
    // or mistyped value keeps its default. False when the element is not an object.
    bool create(const rapidjson::Value& element, int position);

    std::string userName;
    std::string roosterName;
    int64_t roosterId = 0;
    int roosterLevel = 0;
    // A ClanDetails::RoosterRole value; 0 when the reply gives none.
    int role = 0;
    int position = 0;
    int roosterScore = 0;
    int league = -1;
    std::array<int, 3> actions{kNoAction, kNoAction, kNoAction};
};

}  // namespace Galdora
