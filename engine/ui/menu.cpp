/*
 * Turns single touches into button presses: a layer tests the finger's position against its child
 * items, highlights the one under it and runs that item's callback on release. Its init attaches
 * one touch listener whose handlers share `_selected` from the start of a touch to its end or
 * cancel. The items know nothing of touches; they keep selected and enabled flags, and the picture
 * and label variants override the setters to change their look. Items are built through create
 * functions whose init methods return false on bad input.
 */
#include "engine/ui/menu.h"

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"

namespace engine::ui {

// ---- MenuItem -------------------------------------------------------------------------------

bool MenuItem::initWithCallback(Callback callback) {
    _callback = std::move(callback);
    // The align methods of Menu place items by their centres, which relies on this anchor. The
    // cascade settings pass the item's colour and opacity on to the nodes that draw it;
    // MenuItemLabel needs that for its disabled tint.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (_enabled && _callback) {
        // The callback may release the item or call setCallback on it. The extra reference keeps
        // the item alive until the call returns, and running a copy keeps the executing function
        // object from being replaced under itself.
        RefPtr<MenuItem> self(this);
        auto callback = _callback;
        callback(this);
    }
}

void MenuItem::describe(PropertyList& properties) const {
    if (!_enabled) {
        properties.emplace_back("enabled", "false");
    }
    if (_selected) {
        properties.emplace_back("selected", "true");
    }
}

// ---- MenuItemSprite -------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return createRef(new MenuItemSprite(), [&](MenuItemSprite* m) {
        return m->initWithImages(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled,
                                    Callback callback) {
    if (!normal || !initWithCallback(std::move(callback))) {
        return false;
    }
    _normal = normal;
    _selectedImage = selected;
    _disabled = disabled;
    // The touch area comes from the normal picture alone, so it does not change with the state
    // shown.
    setContentSize(normal->getContentSize());
    for (Node* image : {normal, selected, disabled}) {
        // The parent test lets one node serve several states: it is added the first time and
        // skipped after that.
        if (image && !image->getParent()) {
            image->setAnchorPoint(Vec2::ZERO);
            image->setPosition(Vec2::ZERO);
            addProtectedChild(image);
        }
    }
    updateImages();
    return true;
}

// Disabled wins over selected: a disabled item shows its disabled picture, or the normal one if it
// has none, but not the selected one. Comparing pointers keeps a node shared by two states visible
// in both.
void MenuItemSprite::updateImages() {
    Node* shown = _normal;
    if (!isEnabled() && _disabled) {
        shown = _disabled;
    } else if (isEnabled() && isSelected() && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::selected() {
    // The base call has to come first here and in the two overrides below, because updateImages
    // reads the flag it sets.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// ---- MenuItemImage --------------------------------------------------------------------------

namespace {
Sprite* pictureByName(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    // A frame in the cache takes precedence over an image file of the same name.
    if (SpriteFrameCache::getInstance()->hasSpriteFrame(name)) {
        return Sprite::createWithSpriteFrameName(name);
    }
    return Sprite::create(name);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    Sprite* normalImage = pictureByName(normal);
    Sprite* selectedImage = pictureByName(selected);
    Sprite* disabledImage = pictureByName(disabled);
    // A null picture for a non-empty name is a failed lookup, unlike a state deliberately left
    // without one. The normal picture needs no test here, as initWithImages refuses null.
    if ((!selected.empty() && !selectedImage) || (!disabled.empty() && !disabledImage)) {
        return nullptr;
    }
    return createRef(new MenuItemImage(), [&](MenuItemImage* m) {
        return m->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback));
    });
}

// ---- MenuItemLabel --------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Label* label, Callback callback) {
    return createRef(new MenuItemLabel(), [&](MenuItemLabel* m) {
        return m->initWithLabel(label, std::move(callback));
    });
}

bool MenuItemLabel::initWithLabel(Label* label, Callback callback) {
    // A label that already has a parent is refused, since it is about to become this item's own
    // child.
    if (!label || label->getParent() || !initWithCallback(std::move(callback))) {
        return false;
    }
    _label = label;
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    addProtectedChild(label);
    setContentSize(label->getContentSize());
    return true;
}

void MenuItemLabel::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // The tint is set on the item and reaches the label by cascading. Enabling writes white, so a
    // colour given to the item itself does not survive this call.
    setColor(enabled ? Color3B::WHITE : Color3B(126, 126, 126));
}

std::string MenuItemLabel::getDisplayText() const {
    return _label->getString();
}

// ---- Menu -----------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createRef(new Menu(), [&](Menu* m) { return m->initWithItems(items); });
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    setPosition(Vec2(visible.width / 2, visible.height / 2));
    for (MenuItem* item : items) {
        // Null entries are skipped, so the list may hold items whose creation failed.
        if (item) {
            addChild(item);
        }
    }
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) {
        // Refusing while `_selected` is set keeps a second finger from taking over the item that
        // the first one holds.
        if (!_enabled || !isVisibleOnScreen() || _selected) {
            return false;
        }
        _selected = itemForTouch(touch);
        if (!_selected) {
            return false;
        }
        _selected->selected();
        return true;
    };
    _listener->onTouchMoved = [this](Touch* touch, Event*) {
        MenuItem* now = itemForTouch(touch);
        // Comparing first limits unselected() and selected() to real changes. Off all items `now`
        // is null, and sliding back on selects again.
        if (now != _selected.get()) {
            if (_selected) {
                _selected->unselected();
            }
            _selected = now;
            if (_selected) {
                _selected->selected();
            }
        }
    };
    _listener->onTouchEnded = [this](Touch* touch, Event*) {
        // The local reference keeps the item alive while its callback runs, even if the callback
        // removes it from the menu.
        RefPtr<MenuItem> item = std::move(_selected);
        if (item) {
            item->unselected();
            // The hit test is repeated at release, so lifting the finger elsewhere, or over an
            // item disabled or hidden meanwhile, activates nothing.
            if (itemForTouch(touch) == item.get()) {
                item->activate();
            }
        }
    };
    _listener->onTouchCancelled = [this](Touch*, Event*) {
        RefPtr<MenuItem> item = std::move(_selected);
        if (item) {
            item->unselected();
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // rect() is in the parent's space, so the touch is first converted to this layer's space.
    // Hidden or disabled items are passed over, which lets an item beneath them be hit.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const auto& children = getChildren();
    // Topmost first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps only between items. Heights 40 and 60 with padding
    // 5 give 105 in all, so y starts at 52.5 and the centres land at 32.5 and -22.5, the first
    // child on top.
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // The same sum along x, from left to right: widths 100 and 50 with padding 5 give 155, so x
    // starts at -77.5 and the centres land at -27.5 and 52.5.
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine::ui
