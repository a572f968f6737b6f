/*
 * Lays out list items by giving each one a linear layout parameter that fits the list's direction
 * and gravity, then leaves the placing to the base ListView. Items get this parameter both when
 * they are pushed and again at every layout, so a later change of direction or gravity reaches
 * them too.
 */
#include "game/core/ui/custom_list_view.h"

#include "engine/ui/layout_parameter.h"

namespace Galdora {

using engine::ui::LinearLayoutParameter;
using engine::ui::Widget;

CustomListView* CustomListView::create() {
    return engine::createRef(new CustomListView(), [](CustomListView* l) { return l->init(); });
}

void CustomListView::remedyLayoutParameter(Widget* widget) {
    if (!widget) {
        return;
    }
    engine::RefPtr<LinearLayoutParameter> parameter = widget->getLayoutParameter();
    if (!parameter) {
        // An item's existing parameter is reused, so its other settings survive; only the gravity
        // is set below.
        parameter = LinearLayoutParameter::create();
    }
    using G = LinearLayoutParameter::LinearGravity;
    // A gravity counts only across the scrolling direction: LEFT works in a vertical list but
    // becomes NONE in a horizontal one, and TOP the reverse.
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    switch (getGravity()) {
        case Gravity::LEFT:
            parameter->setGravity(vertical ? G::LEFT : G::NONE);
            break;
        case Gravity::RIGHT:
            parameter->setGravity(vertical ? G::RIGHT : G::NONE);
            break;
        case Gravity::CENTER_HORIZONTAL:
            parameter->setGravity(vertical ? G::CENTER_HORIZONTAL : G::NONE);
            break;
        case Gravity::TOP:
            parameter->setGravity(vertical ? G::NONE : G::TOP);
            break;
        case Gravity::BOTTOM:
            parameter->setGravity(vertical ? G::NONE : G::BOTTOM);
            break;
        case Gravity::CENTER_VERTICAL:
            parameter->setGravity(vertical ? G::NONE : G::CENTER_VERTICAL);
            break;
    }
    widget->setLayoutParameter(parameter.get());
}

void CustomListView::pushBackCustomItem2(Widget* widget) {
    if (!widget) {
        return;
    }
    remedyLayoutParameter(widget);
    addChild(widget, widget->getLocalZOrder(), widget->getName());
}

void CustomListView::doLayout() {
    int z = 0;
    for (Widget* item : getItems()) {
        item->setLocalZOrder(z++);
        remedyLayoutParameter(item);
    }
    // Runs last, so that the base class places items whose parameters are already up to date.
    ListView::doLayout();
}

void CustomListView::updateCustomInnerContainerSize() {
    doLayout();
}

}  // namespace Galdora
