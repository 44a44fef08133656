#pragma once

#include <QString>
#include <QStringList>

// The categories of waste electrical and electronic equipment: the eleven
// groups of Appendix 1 and the kinds of Appendix 2, group headings (ending in
// a colon) followed by their kinds, each text starting with its code ("1.",
// "1.1.", "5а.", "5а.1.").
namespace weee {

const QStringList& appendix1Groups();
const QStringList& categories();

// The code of a text up to and including its first "." ("5а." for
// "5а. Газоразрядни лампи", "10." for "10. Автомати"); empty without a ".".
QString groupPrefix(const QString& text);

// The categories that begin with the prefix of an Appendix 1 text, in table
// order: "1." gives group 1 and none of group 10, "5." none of "5а.", an
// empty prefix all of them.
QStringList categoriesOf(const QString& appendix1);

// What the Appendix 2 box does when Appendix 1 changes.
struct Appendix2Step {
    bool refill = false;  // its list becomes `list`
    QStringList list;
    bool otherGroup = false;  // the chosen kind belongs to another group
};
// The list is refilled unless the two texts share their prefix and the list
// already holds entries.
Appendix2Step appendix2Step(const QString& appendix1, const QString& appendix2, bool listEmpty);

}  // namespace weee
