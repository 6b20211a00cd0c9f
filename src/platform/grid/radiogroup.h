#pragma once
// A captioned single-choice group: items with a text and an integer id, at
// most one chosen. `clicked` reports a pick by the user (or by `click`);
// choosing in code with setItemIndex stays quiet.

#include <QGroupBox>
#include <QList>
#include <QString>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace pel {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void clear();
    int addItem(const QString& text, int id); // returns the new item's index
    int count() const { return int(m_items.size()); }
    QString itemText(int i) const;
    int itemId(int i) const;

    int itemIndex() const { return m_index; } // -1: nothing chosen
    void setItemIndex(int i);                 // out of range: nothing chosen

    // Picks item i as a user would: chooses it and emits clicked when the
    // choice changes.
    void click(int i);

Q_SIGNALS:
    void clicked(int index);

private:
    struct Item {
        QRadioButton* button;
        int id;
    };
    void picked(int i);

    QList<Item> m_items;
    QButtonGroup* m_group;
    QVBoxLayout* m_layout;
    int m_index = -1;
};

} // namespace pel
