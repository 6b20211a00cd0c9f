/*
 * Keeps radio buttons in a vertical layout and an exclusive button group, with m_index mirroring
 * the checked item. Button-group ids are item indexes, so a user click reaches picked with the
 * index. picked updates m_index through setItemIndex and emits clicked only when the choice
 * changes; setItemIndex and clear never emit.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pel {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    // The stretch stays last because addItem inserts each button at its own index above it, so the
    // buttons pack at the top.
    m_layout->addStretch();
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::picked);
}

void RadioGroup::clear()
{
    for (const Item& it : std::as_const(m_items)) {
        m_group->removeButton(it.button);
        delete it.button;
    }
    m_items.clear();
    m_index = -1;
}

int RadioGroup::addItem(const QString& text, int id)
{
    auto* b = new QRadioButton(text, this);
    const int i = count();
    // The id given to the button group is the item index, which is what idClicked passes to
    // picked.
    m_group->addButton(b, i);
    m_layout->insertWidget(i, b);
    m_items.append({b, id});
    return i;
}

QString RadioGroup::itemText(int i) const
{
    return i >= 0 && i < count() ? m_items[i].button->text() : QString();
}

int RadioGroup::itemId(int i) const
{
    return i >= 0 && i < count() ? m_items[i].id : 0;
}

void RadioGroup::setItemIndex(int i)
{
    if (i < 0 || i >= count()) {
        if (m_index >= 0) {
            // An exclusive group never lets its last checked button go.
            m_group->setExclusive(false);
            m_items[m_index].button->setChecked(false);
            m_group->setExclusive(true);
        }
        m_index = -1;
        return;
    }
    m_items[i].button->setChecked(true);
    m_index = i;
}

void RadioGroup::click(int i)
{
    if (i >= 0 && i < count())
        picked(i);
}

void RadioGroup::picked(int i)
{
    // Picking the chosen item again is no change: it is kept checked and clicked is not emitted.
    if (i == m_index) {
        m_items[i].button->setChecked(true);
        return;
    }
    setItemIndex(i);
    Q_EMIT clicked(i);
}

} // namespace pel
