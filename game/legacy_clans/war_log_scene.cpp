/*
 * Drives the log's fetching from update: onEnter clears the outcome of the last visit, and the
 * next update without a running request or a wait sends one. A good reply is turned into entries
 * for the table, while a failure sets a wait after which update asks again. Tapping a row's
 * information button comes back through viewCallback, which opens the popup for that entry. The
 * flags _fetching and _fetched together decide whether update may send, so each path that ends a
 * request has to keep them right.
 */
#include "game/legacy_clans/war_log_scene.h"

#include <string>
#include <utility>

#include "engine/scene/sprite.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_war_parts.h"
#include "game/legacy_clans/war_log_info_popup.h"

namespace Galdora {

namespace {

const engine::Size kTableInset(10, 16);
constexpr float kTableRise = 11.4f;

}  // namespace

WarLogScene* WarLogScene::create(int64_t clanId, IClanInfoPanel* parent) {
    return engine::createRef(new WarLogScene(),
                             [&](WarLogScene* log) { return log->init(clanId, parent); });
}

engine::Scene* WarLogScene::createScene(int64_t clanId) {
    WarLogScene* log = create(clanId, nullptr);
    return log ? createSceneWith(log) : nullptr;
}

bool WarLogScene::init(int64_t clanId, IClanInfoPanel* parent) {
    if (!PopupPanel::init(POPUP_TYPE_WAR_LOG, true, false)) {
        return false;
    }
    // Must be set before updates begin, since the request path and the parsing of entries both use
    // it.
    _clanId = clanId;
    _parent = parent;
    PopupParts::loadSheets({"ClanWar", "Clan", "SharedPopup", "CommonAssets"});
    const engine::Size tableSize(_frameSize.width - kTableInset.width,
                                 _frameSize.height - kTableInset.height);
    _table = WarLogTable::create(this, tableSize);
    if (!_table) {
        return false;
    }
    // Set before the first loadItems, because the table hands the selector to its cells as it
    // fills them.
    _table->setViewSelector([this](engine::Ref* sender) { viewCallback(sender); });
    const engine::Size content = _table->getTableViewContentSize();
    // The reported content is 20 higher than the table, so it is 10 narrower and 4 higher than the
    // frame. The table therefore lands at (5, -2 + 11.4) = (5, 9.4) for any frame size.
    _table->setPosition(engine::Vec2((_frameSize.width - content.width) / 2,
                                     (_frameSize.height - content.height) / 2 + kTableRise));
    _frame->addChild(_table);
    scheduleUpdate();
    return true;
}

// --- Fetching ---------------------------------------------------------------------------------

void WarLogScene::onEnter() {
    PopupPanel::onEnter();
    // _fetching is left alone, so a request still under way is not joined by a second one.
    _fetched = false;
    _failures = 0;
    _retryIn = 0;
}

void WarLogScene::update(float dt) {
    PopupPanel::update(dt);
    // The update that uses up the wait still returns; the request goes out with the next one.
    if (_retryIn > 0) {
        _retryIn -= dt;
        return;
    }
    if (!_fetched && !_fetching) {
        startFetchingWars();
    }
}

void WarLogScene::startFetchingWars() {
    // The flag and the spinner are set before sending, so that an answer handled during the call
    // would find them in place to clear.
    _fetching = true;
    ClanWarParts::addSpinner(_frame, engine::Vec2(_frameSize.width / 2, _frameSize.height / 2),
                             kSpinnerZOrder, kSpinnerTag);
    fetchWars();
}

void WarLogScene::fetchWars() {
    rapidjson::Document body(rapidjson::kObjectType);
    // The clan is named by the path and not by the body, which stays an empty object: clan 42 adds
    // "/42".
    sendRequest(kApiName, body, false, "/" + std::to_string(_clanId));
}

void WarLogScene::fetchWarsComplete() {
    _fetching = false;
    _frame->removeChildByTag(kSpinnerTag);
}

void WarLogScene::showEntries(std::vector<engine::RefPtr<WarLogEntry>> entries) {
    // An empty log gets one placeholder entry, so the list shows a row for it. Should that entry
    // be null, the table is loaded with no rows.
    if (entries.empty()) {
        if (WarLogEntry* empty = WarLogEntry::createNoContent()) {
            entries.emplace_back(empty);
        }
    }
    _table->loadItems(entries);
    fetchWarsComplete();
    _frame->removeChildByTag(kRemovedTag);
}

void WarLogScene::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (apiName == kApiName) {
        _fetching = false;
        _fetched = true;
        _failures = 0;
        if (const rapidjson::Value* data = ParserHelper::findMember(reply, "Data")) {
            std::vector<engine::RefPtr<WarLogEntry>> entries;
            for (unsigned i = 0; i < ParserHelper::getArraySize(*data); ++i) {
                // An element that yields no entry is skipped, and the others keep their order.
                if (WarLogEntry* entry = WarLogEntry::create((*data)[i], _clanId)) {
                    entries.emplace_back(entry);
                }
            }
            showEntries(std::move(entries));
        }
    }
    PopupPanel::sendRequestSuccedded(apiName, reply);
}

void WarLogScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                    const rapidjson::Value& reply) {
    // The base handling first, so that the request is no longer pending when it is sent again.
    PopupPanel::sendRequestFailed(apiName, cause, reply);
    if (apiName != kApiName) {
        return;
    }
    _fetching = false;
    _frame->removeChildByTag(kRemovedTag);
    // The first four failures in a row each lead to a wait of 2 s. The fifth marks the log as
    // fetched, which stops update from asking, and shows it as empty. A successful reply sets the
    // count back to 0.
    if (++_failures >= kMaxFailures) {
        _fetched = true;
        showEntries({});
        return;
    }
    _retryIn = kRetrySeconds;
}

// --- Touches ----------------------------------------------------------------------------------

void WarLogScene::viewCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The entry travels as the user object of the tapped node; a sender without one is ignored.
    // The popup reads the entry while it is being created and does not hold on to it.
    auto* entry = node ? dynamic_cast<WarLogEntry*>(node->getUserObject()) : nullptr;
    if (!entry) {
        return;
    }
    if (WarLogInfoPopup* popup = WarLogInfoPopup::create(*entry)) {
        pushPopup(popup);
    }
}

void WarLogScene::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        SoundManager::playSound(kCloseSound);
        keyBack();
    }
}

void WarLogScene::removeSenderFromParent(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) {
        node->removeFromParent();
    }
}

}  // namespace Galdora
