#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

using TMXProperties = std::map<std::string, std::string>;

// One object of an object group. x and y are in map points with the origin at the map's
// bottom-left (y up), naming the object's bottom-left corner; rawY is the file's value (y down).
struct TMXObject {
    int id = 0;
    std::string name;
    std::string type;
    float x = 0;
    float y = 0;
    float rawY = 0;
    float width = 0;
    float height = 0;
    TMXProperties properties;
};

struct TMXObjectGroup {
    std::string name;
    std::vector<TMXObject> objects;
    TMXProperties properties;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1;
    // Row-major from the top row; 0 is an empty cell.
    std::vector<uint32_t> gids;
    TMXProperties properties;

    uint32_t gidAt(int column, int row) const;
};

// A tiled map (TMX XML): map and tile sizes, tile layers (CSV, XML or base64 data, optionally
// zlib or gzip compressed) and object groups. Loading fails (null) on a missing or malformed
// file. The map's content size is its size in points.
class TMXTiledMap : public Node {
  public:
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& xml);

    // In tiles.
    const Size& getMapSize() const { return _mapSize; }
    // In points.
    const Size& getTileSize() const { return _tileSize; }
    const std::string& getOrientation() const { return _orientation; }
    const std::vector<TMXLayerInfo>& getLayers() const { return _layers; }
    const TMXLayerInfo* getLayer(const std::string& name) const;
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return _groups; }
    const TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const TMXProperties& getProperties() const { return _properties; }
    std::string getProperty(const std::string& name) const;

    // Calls visit for every object, group by group in file order, with its group's name.
    void forEachObject(
        const std::function<void(const TMXObject&, const std::string&)>& visit) const;

    const char* getTypeName() const override { return "TMXTiledMap"; }
    void describe(PropertyList& properties) const override;

  private:
    TMXTiledMap() = default;
    bool initWithXML(const std::string& xml);

    Size _mapSize;
    Size _tileSize;
    std::string _orientation;
    std::vector<TMXLayerInfo> _layers;
    std::vector<TMXObjectGroup> _groups;
    TMXProperties _properties;
};

}  // namespace engine
