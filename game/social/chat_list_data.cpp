/*
 * Turns chat and join-request JSON into records for display. Each init checks the members it
 * cannot do without, fills the fields and answers whether the record may be used; after false the
 * caller should drop it. The two chat records find their members by the constants of
 * SocketMessages, while the join requests spell out their keys here. Optional members fall back to
 * a fixed default or to the field's present value.
 */
#include "game/social/chat_list_data.h"

#include <rapidjson/document.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/social/socket_messages.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
namespace Msg = SocketMessages;

// A member that is present and not null.
const Json* validMember(const Json& object, const char* key) {
    const Json* member = ParserHelper::findMember(object, key);
    return member && !member->IsNull() ? member : nullptr;
}

// A decimal integer written as text (the form ids and times take in chat lines), or a number.
std::optional<int64_t> decimalValue(const Json& value) {
    // Fractional numbers and numbers beyond the int64_t range fail this test and, not being
    // strings either, end as nullopt.
    if (value.IsInt64()) {
        return value.GetInt64();
    }
    if (!value.IsString()) {
        return std::nullopt;
    }
    const std::string_view text(value.GetString(), value.GetStringLength());
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be one number: "12a" parses as 12 but stops at the "a", short of the
    // end, and is refused. Overflow and an empty text are refused too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return number;
}

// The send time of a line: -1 when it is missing, null or not a decimal number.
int64_t lineTime(const Json& line, const char* key) {
    const Json* time = validMember(line, key);
    return time ? decimalValue(*time).value_or(-1) : -1;
}

// Passing a field's own value as the fallback keeps that field unchanged when the key gives no
// text.
std::string textOr(const Json& object, const char* key, std::string fallback) {
    return ParserHelper::tryGetValueByKey<std::string>(object, key).value_or(std::move(fallback));
}

}  // namespace

GlobalChatListData::GlobalChatListData() : _time(UserSystem::getInstance()->getNowTime() - 3600) {}

bool GlobalChatListData::init(const Json& line) {
    const Json* msg = validMember(line, Msg::kLine);
    const Json* kind = ParserHelper::findMember(line, Msg::kMessageKind);
    // The kind is required here, unlike in ChatListData::init. Comparing as a double lets 0 and
    // 0.0 both pass.
    if (!msg || !kind || !kind->IsNumber() || kind->GetDouble() != Msg::kGlobalLineKind) {
        return false;
    }
    const Json* text = validMember(*msg, Msg::kText);
    const Json* userName = validMember(*msg, Msg::kUserName);
    const Json* userId = validMember(*msg, Msg::kUserId);
    if (!text || !text->IsString() || !userName || !userName->IsString() || !userId) {
        return false;
    }
    const std::optional<int64_t> id = decimalValue(*userId);
    if (!id) {
        return false;
    }
    // Fields are written only after all the checks above, so a refused line leaves the record as
    // it was.
    _message = text->GetString();
    _userName = userName->GetString();
    _userId = *id;
    // This replaces the constructor's time of one hour ago even when the line has no time, giving
    // -1.
    _time = lineTime(*msg, Msg::kTime);
    if (auto clanId = ParserHelper::tryGetValueByKey<long long>(*msg, Msg::kClanId)) {
        _clanId = *clanId;
    }
    _clanName = textOr(*msg, Msg::kClanName, _clanName);
    return true;
}

bool ChatListData::init(const Json& message) {
    // A message without a type keeps the present one, which is 1 in a new record, so it is read as
    // a chat line.
    if (const Json* type = validMember(message, Msg::kType)) {
        if (!type->IsInt()) {
            return false;
        }
        _type = type->GetInt();
    }
    const Json* msg = validMember(message, Msg::kLine);
    if (!msg) {
        return false;
    }
    const Json* kind = ParserHelper::findMember(message, Msg::kMessageKind);
    // A missing or non-numeric kind passes; a global line, with kind 0, is refused.
    if (kind && kind->IsNumber() && kind->GetDouble() != Msg::kClanLineKind) {
        return false;
    }
    _leagueId = -1;
    const std::string sender = textOr(*msg, Msg::kSenderName, "");
    // Called only by the notice cases, so the other types look up no localized string.
    const auto notice = [&](const char* key) {
        return GameHelpers::formatLocalized(GameOptions::getInstance()->getLocalizedString(key),
                                            sender);
    };
    switch (_type) {
        case 1:
            _from = textOr(*msg, Msg::kSenderName, _from);
            _message = textOr(*msg, Msg::kText, _message);
            _leagueId = ParserHelper::tryGetValueByKey<int>(*msg, Msg::kLeagueId).value_or(-1);
            break;
        case 2:
            _message = notice("CLAN_JOIN_EVENT");
            break;
        case 3:
            _message = notice("CLAN_WAR_CONFIRMED");
            break;
        case 5:
            _message = notice("CLAN_LEFT_EVENT");
            break;
        default:
            break;
    }
    _time = lineTime(*msg, Msg::kClanLineTime);
    return true;
}

void GDClanJoinRequestListData::reset() {
    *this = GDClanJoinRequestListData();
}

bool GDClanJoinRequestListData::init(const Json& object) {
    // Clearing a reused record first makes each fallback below the default value and not that of
    // the previous request.
    reset();
    if (!object.IsObject()) {
        return false;
    }
    _id = ParserHelper::tryGetValueByKey<long long>(object, "id").value_or(_id);
    _score = ParserHelper::tryGetValueByKey<int>(object, "score").value_or(_score);
    _level = ParserHelper::tryGetValueByKey<int>(object, "level").value_or(_level);
    _name = textOr(object, "name", _name);
    return _id > 0;
}

bool ClanJoinRequestListData::init(const Json& object) {
    // Both names are checked before anything is written; missing numbers become 0 and do not
    // refuse the request.
    const auto roosterName = ParserHelper::tryGetValueByKey<std::string>(object, "RoosterName");
    const auto userName = ParserHelper::tryGetValueByKey<std::string>(object, "UserName");
    if (!roosterName || !userName) {
        return false;
    }
    _roosterScore = ParserHelper::tryGetValueByKey<int>(object, "RoosterScore").value_or(0);
    _roosterId = ParserHelper::tryGetValueByKey<long long>(object, "RoosterId").value_or(0);
    _roosterLevel = ParserHelper::tryGetValueByKey<int>(object, "RoosterLevel").value_or(0);
    _roosterName = *roosterName;
    _userName = *userName;
    return true;
}

}  // namespace Galdora
