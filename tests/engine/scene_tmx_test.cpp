/*
 * Loads one TMX map from a fixture and checks its sizes, properties, layers and objects, then
 * feeds malformed XML and a missing path to the same class and expects null. Both ways in, a path
 * and an XML string, report failure by null alone, so a caller tests the pointer before reading
 * anything from the map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/tmx_tiled_map.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::TMXTiledMap;

class TmxTest : public testing_support::EngineTest {};

TEST_F(TmxTest, ReadsSizesLayersAndObjectsWithTheirGroups) {
    auto* map = TMXTiledMap::create(testing_support::fixturePath("engine/town.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), engine::Size(4, 2));
    EXPECT_EQ(map->getTileSize(), engine::Size(32, 16));
    // The content size is tiles times tile size: 4 x 32 = 128 wide and 2 x 16 = 32 high.
    EXPECT_EQ(map->getContentSize(), engine::Size(128, 32));
    EXPECT_EQ(map->getProperty("theme"), "day");

    const auto* ground = map->getLayer("ground");
    const auto* packed = map->getLayer("packed");
    ASSERT_TRUE(ground && packed);
    EXPECT_EQ(ground->gids, packed->gids) << "CSV and base64+zlib decode alike";
    EXPECT_EQ(ground->gidAt(3, 1), 5u);
    // Column 9, row 9 lies outside the 4 by 2 map, and the lookup answers 0 instead of reading
    // past the gids.
    EXPECT_EQ(ground->gidAt(9, 9), 0u);
    EXPECT_FLOAT_EQ(packed->opacity, 0.5f);

    std::vector<std::string> seen;
    map->forEachObject([&](const engine::TMXObject& o, const std::string& group) {
        seen.push_back(group + "/" + o.name);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"buildings/arena", "buildings/shop", "decor/tree"}));
    const auto& arena = map->getObjectGroup("buildings")->objects.front();
    EXPECT_EQ(arena.type, "building");
    EXPECT_EQ(arena.properties.at("tag"), "7");
    // The content height of 32 less 4 and less 8 gives 20, measured upwards from the bottom edge.
    EXPECT_FLOAT_EQ(arena.y, 32 - 4 - 8) << "bottom-left origin";
}

TEST_F(TmxTest, BrokenMapsYieldNull) {
    // Each entry fails for its own reason: unclosed XML, another root element, zero width, one gid
    // for two cells, a gid that is no number, bytes that are no zlib stream, and a map of
    // 10,000,000,000 cells.
    const char* broken[] = {
        "<map",
        "<notamap/>",
        R"(<map width="0" height="2" tilewidth="8" tileheight="8"/>)",
        R"(<map width="2" height="1" tilewidth="8" tileheight="8"><layer name="l"><data encoding="csv">1</data></layer></map>)",
        R"(<map width="2" height="1" tilewidth="8" tileheight="8"><layer name="l"><data encoding="csv">1,x</data></layer></map>)",
        R"(<map width="2" height="1" tilewidth="8" tileheight="8"><layer name="l"><data encoding="base64" compression="zlib">AAAA</data></layer></map>)",
        R"(<map width="100000" height="100000" tilewidth="8" tileheight="8"/>)",
    };
    for (const char* xml : broken) {
        EXPECT_EQ(TMXTiledMap::createWithXML(xml), nullptr) << xml;
    }
    EXPECT_EQ(TMXTiledMap::create("no/such/map.tmx"), nullptr);
}

}  // namespace
