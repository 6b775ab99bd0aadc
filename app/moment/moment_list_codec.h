#pragma once
// The whole stored moment list, both ways, without the store.
//
// A text that parseMomentListText refuses (not JSON, nested too deep, not an
// array) is unreadable as a whole. Each element is then read on its own: a
// record that fails (wrong types, bad dates, a recurrence out of range), or
// whose id is empty, repeated, or holds anything but letters, digits and "-"
// (ids name files and keys; the built-in "default_newyear" is the one
// exception) is skipped with its reason, and the others load.
#include "moment/countdown_moment.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct DecodedMomentList {
    bool readable = false;
    QString unreadableReason;              // when not readable
    std::vector<CountdownMoment> moments;  // the good records, in stored order
    QStringList skipped;                   // one line per skipped record
};

DecodedMomentList decodeMomentList(const std::string &text);

inline OrderedJson toMomentJson(const CountdownMoment &m) { return m.toJson(); }
template <typename Pointer>
OrderedJson toMomentJson(const Pointer &m)
{
    return m->toJson();
}

// The compact text of the records (or pointers to them), in order.
template <typename Range>
std::string encodeMomentList(const Range &moments)
{
    OrderedJson list = OrderedJson::array();
    for (const auto &m : moments)
        list.push_back(toMomentJson(m));
    return list.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// Whether an id may be stored.
bool isWellFormedMomentId(const QString &id);
