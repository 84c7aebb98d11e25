/*
 * Fills a CurrentUnit from a tree place: the word file path from the layout, the title, the unit
 * key, and then the unit's words.
 */
#include "app/UnitSelection.h"

QString CurrentUnitTitle(const QString &topCaption, const QString &unitCaption) {
    // Captions "Book 1" and "Unit 3" give "Book 1→【Unit 3】".
    return topCaption + QStringLiteral("→【") + unitCaption + QStringLiteral("】");
}

bool LoadCurrentUnit(const ContentLayout &layout, const UnitPlace &place, CurrentUnit &unit,
                     QString *error) {
    unit.volume = place.volume;
    unit.unit = place.unit;
    unit.wordFilePath = layout.wordFile(place.volume);
    unit.title = CurrentUnitTitle(place.topCaption, place.unitCaption);
    unit.unitKey = UnitKey(place.volume, place.unit);
    return ReadUnitWords(unit.wordFilePath, unit.unitKey, unit.words, error);
}
