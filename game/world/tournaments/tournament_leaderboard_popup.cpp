/*
 * Requests the tournament leaderboard and turns the reply into a scrolling list of rows. init
 * builds the board and then sends the request; the reply handler empties the list, walks the
 * entries and calls addRow for each usable one. The list widget and _rows describe the same rows
 * and are cleared and extended together, because _rows holds plain pointers to labels that live
 * inside the list items.
 */
#include "game/world/tournaments/tournament_leaderboard_popup.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "game/core/data/outside_number.h"
#include "game/world/tournaments/tournament_data.h"

namespace Galdora {

namespace {

using engine::Vec2;
using Json = rapidjson::Value;

const char* const kTitlePlateFrame = "TOUR_LeaderboardLabelField.png";
const char* const kTitleFrame = "TOUR_LeaderboardTitle.png";
const char* const kCellFrame = "TOUR_LeaderboardCell.png";
const char* const kScorePlateFrame = "TOUR_LeaderboardWinField.png";
const char* const kScoreIconFrame = "TOUR_LeaderboardWinIcon.png";
constexpr float kItemsMargin = 4;
constexpr float kRowTextSize = 10;
constexpr float kScoreSize = 12;
const engine::Size kRowTextBox(100, 20);
// Offsets from the middle of a cell. Rank and name use the same left-aligned text box, so the 20
// units between their x values are all the room the rank has before the name begins.
const Vec2 kRankAt(-120, 0);
const Vec2 kTournamentLeaderboardNameAt(-100, 0);
const Vec2 kScoreAt(120, 0);

gdLabel* rowText(engine::Node* parent, const std::string& text, const Vec2& at) {
    gdLabel* label = gdLabel::create(text, kRowTextSize, kRowTextBox, engine::TextHAlignment::LEFT,
                                     engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    if (label) {
        label->setTextColor(engine::Color4B::BLACK);
        label->setPosition(at);
        parent->addChild(label);
    }
    return label;
}

// A number of the entry as text; empty when it is missing, not a number or beyond 64 bits.
std::string numberText(const Json& entry, const char* key) {
    // The entry must be a JSON object, since FindMember is not valid on other types; the reply
    // handler checks this before calling.
    const auto member = entry.FindMember(key);
    const std::optional<int64_t> number =
        member == entry.MemberEnd() ? std::nullopt : OutsideNumber::integer(member->value);
    return number ? std::to_string(*number) : "";
}

}  // namespace

TournamentLeaderboardPopup* TournamentLeaderboardPopup::create() {
    return engine::createRef(new TournamentLeaderboardPopup(),
                             [](TournamentLeaderboardPopup* popup) { return popup->init(); });
}

bool TournamentLeaderboardPopup::init() {
    // The board has to exist before the request goes out, because the reply handler writes
    // straight into getList().
    if (!initBoard({"TournamentLeaderboardPopup", "CommonAssets", "Clan"}, kTitlePlateFrame,
                   kTitleFrame, kItemsMargin)) {
        return false;
    }
    refreshData();
    return true;
}

void TournamentLeaderboardPopup::refreshData() {
    sendRequest(kLeaderboardRequest, tokenBody(), true);
}

void TournamentLeaderboardPopup::addRow(int rank, const std::string& name,
                                        const std::string& score) {
    auto* row = engine::ui::Layout::create();
    auto* cell = engine::Sprite::createWithSpriteFrameName(kCellFrame);
    auto* plate = engine::Sprite::createWithSpriteFrameName(kScorePlateFrame);
    // Giving up here leaves both the list and _rows untouched, so an index into _rows still
    // matches the list item at that index.
    if (!row || !cell || !plate) {
        return;
    }
    const engine::Size size = cell->getContentSize();
    row->setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    cell->setPosition(centre);
    row->addChild(cell);
    Row labels;
    labels.rank = rowText(row, std::to_string(rank), centre + kRankAt);
    labels.name = rowText(row, name, centre + kTournamentLeaderboardNameAt);
    plate->setPosition(centre + kScoreAt);
    row->addChild(plate);
    const engine::Size plateSize = plate->getContentSize();
    // The icon is optional: without its frame the row is still added. It is centred on the left
    // edge of the score plate, in the plate's own coordinates.
    if (auto* icon = engine::Sprite::createWithSpriteFrameName(kScoreIconFrame)) {
        icon->setPosition(Vec2(0, plateSize.height / 2));
        plate->addChild(icon);
    }
    labels.score = gdLabel::create(score, kScoreSize, LabelStyle::FirstPlain);
    if (labels.score) {
        labels.score->setPosition(Vec2(plateSize.width / 2, plateSize.height / 2));
        plate->addChild(labels.score);
    }
    getList()->pushBackCustomItem(row);
    _rows.push_back(labels);
}

void TournamentLeaderboardPopup::sendRequestSuccedded(const std::string& apiName,
                                                      const Json& reply) {
    if (apiName == kLeaderboardRequest) {
        // Old rows go before the reply is inspected, so a reply without a "Leaderboard" array
        // leaves an empty board, and a repeated refresh does not pile up duplicates.
        getList()->removeAllItems();
        _rows.clear();
        const Json* data = tournamentReplyData(reply);
        const Json* board = nullptr;
        if (data && data->IsObject()) {
            const auto member = data->FindMember("Leaderboard");
            if (member != data->MemberEnd() && member->value.IsArray()) {
                board = &member->value;
            }
        }
        if (board) {
            // One layout for the whole board, however many entries the server sends.
            const engine::ui::ListView::LayoutBatch batch(getList());
            int rank = 0;
            for (const Json& entry : board->GetArray()) {
                // The rank is the position in the reply and is counted before the entry is
                // checked. If the second of three entries is not an object, the rows shown are
                // ranked 1 and 3.
                ++rank;
                if (!entry.IsObject()) {
                    continue;
                }
                const auto name = entry.FindMember("Name");
                addRow(rank,
                       name != entry.MemberEnd() && name->value.IsString() ? name->value.GetString()
                                                                           : "",
                       numberText(entry, "Score"));
            }
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

}  // namespace Galdora
