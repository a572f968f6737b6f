/*
 * Shows the chests for sale as rows of touchable pictures built from a server reply. Entering the
 * screen, or the end of the chest sale, sends the list request; the reply is parsed into owned
 * Chest objects, and buildRows then makes one visual for each that can be drawn. The visuals
 * belong to the list's rows, so the pointers kept here are valid only until the rows are removed.
 */
#include "game/shop/chests/shop_chests_scene.h"

#include "engine/ui/layout.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/shop/chests/chest_visual.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/live_ops_visual_info.h"

namespace Galdora {

engine::Scene* ShopChestsScene::createScene() {
    return createSceneWith(create());
}

ShopChestsScene* ShopChestsScene::create() {
    return engine::createRef(new ShopChestsScene(), [](ShopChestsScene* s) { return s->init(); });
}

bool ShopChestsScene::init() {
    if (!initBackground()) {
        return false;
    }
    setPosEnable(true, 10, 2);
    if (auto* badge =
            LiveOpsVisualInfo::create(LiveOpsType::ChestSale, [this] { onEventTimerFinished(); })) {
        _background->addChild(badge);
    }
    return initList(kPageViewEvent);
}

void ShopChestsScene::sendRequestForChestList() {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("level", UserSystem::getInstance()->level, body.GetAllocator());
    sendRequest(kListRequest, body, true);
}

void ShopChestsScene::onEventTimerFinished() {
    clearList();
    sendRequestForChestList();
}

// The visual pointers are dropped before the rows that own them go, so none is left dangling.
void ShopChestsScene::clearList() {
    _visuals.clear();
    if (_list) {
        _list->removeAllItems();
    }
    _chests.clear();
}

void ShopChestsScene::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    // A reply without "data" leaves the current rows alone, while a "data" that is not an array
    // empties the screen.
    if (apiName == kListRequest && reply.IsObject() && reply.HasMember("data")) {
        clearList();
        const rapidjson::Value& data = reply["data"];
        if (data.IsArray()) {
            for (const rapidjson::Value& element : data.GetArray()) {
                auto chest = std::make_unique<Chest>();
                if (chest->init(element, 0)) {
                    _chests.push_back(std::move(chest));
                }
            }
        }
        buildRows();
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void ShopChestsScene::buildRows() {
    engine::ui::Layout* row = nullptr;
    int inRow = 0;
    for (const auto& chest : _chests) {
        ChestVisual* visual = ChestVisual::create(this, chest.get());
        if (!visual) {
            continue;
        }
        row = rowWithRoom(row, inRow, kChestsPerRow, kRowHeight);
        const float width = visual->getContentSize().width;
        // With a width of 100, places 0, 1 and 2 get x 90, 200 and 310. A chest without a visual
        // takes no place.
        visual->setPosition(kFirstX + static_cast<float>(inRow) * (width + kChestGap),
                            kRowHeight / 2);
        row->addChild(visual);
        _visuals.push_back(visual);
        ++inRow;
    }
    if (UserSystem::getInstance()->getIsTutorial() && !_visuals.empty()) {
        ScreenOpeners::get().tutorialStepWithNodes(this, kTutorialStep, {_visuals.front()},
                                                   nullptr);
    }
}

void ShopChestsScene::onEnter() {
    ShopListScene::onEnter();
    sendRequestForChestList();
}

}  // namespace Galdora
