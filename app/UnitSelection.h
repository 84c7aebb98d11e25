#pragma once

#include "context/ProgramContext.h"

// Where a unit node stands in the content tree: its volume is the position of its parent among
// the top node's children, its unit number its own position among its siblings (both from 1).
struct UnitPlace {
    int volume = 0;
    int unit = 0;
    QString topCaption;  // the top node above the volume
    QString unitCaption; // the unit node itself
};

// "<top>→【<unit>】"
QString CurrentUnitTitle(const QString &topCaption, const QString &unitCaption);

// Makes the unit at `place` the current unit: word file path, title, unit key, and its words read
// from the volume's word file. When the file cannot be read the lists are left empty and false is
// returned with the reason in `error`; everything else is set either way.
bool LoadCurrentUnit(const ContentLayout &layout, const UnitPlace &place, CurrentUnit &unit,
                     QString *error = nullptr);
