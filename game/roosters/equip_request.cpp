/*
 * Turns a rooster's assigned items into the JSON body of a save request and decides whether a save
 * is needed at all. The body carries catalogue parent ids, while the comparison works on the
 * assigned ids themselves, so two different items with the same parent still count as a change.
 */
#include "game/roosters/equip_request.h"

#include "game/roosters/shop_system.h"

namespace Galdora {

std::vector<int> EquipRequest::getItemIds(const RoosterData& rooster) {
    const ShopSystem* shop = ShopSystem::getInstance();
    std::vector<int> ids;
    for (int id : rooster.getAssignedItems()) {
        ids.push_back(shop->getParentId(id));
    }
    return ids;
}

rapidjson::Document EquipRequest::generateAssignItemRapidJson(const RoosterData& rooster) {
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    rapidjson::Value items(rapidjson::kArrayType);
    for (int id : getItemIds(rooster)) {
        items.PushBack(id, allocator);
    }
    body.AddMember("roosterId", rapidjson::Value(static_cast<int64_t>(rooster.getId())), allocator);
    // AddMember moves the array into the body and leaves items null; its memory belongs to the
    // body's allocator, so both travel together when the document is returned.
    body.AddMember("items", items, allocator);
    return body;
}

bool EquipRequest::isSendAssignItemsToRooster(const std::vector<int>& stored,
                                              const std::vector<int>& edited) {
    return stored != edited;
}

bool EquipRequest::isSendAssignItemsToRooster(const RoosterData& stored,
                                              const RoosterData& edited) {
    const RoosterData::AssignedItems& a = stored.getAssignedItems();
    const RoosterData::AssignedItems& b = edited.getAssignedItems();
    return isSendAssignItemsToRooster(std::vector<int>(a.begin(), a.end()),
                                      std::vector<int>(b.begin(), b.end()));
}

}  // namespace Galdora
