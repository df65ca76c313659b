/*
 * Converts between DateTime and QDateTime by copying the year, month, day, hour, minute and second
 * fields across.
 */
#include "core/date_time_qt.h"

namespace velmora {

QDateTime ToQDateTime(DateTime dateTime)
{
    return QDateTime(QDate(dateTime.Year(), dateTime.Month(), dateTime.Day()),
                     QTime(dateTime.Hour(), dateTime.Minute(), dateTime.Second()));
}

DateTime FromQDateTime(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // Milliseconds are dropped, since only whole-second fields are read.
    return DateTime::FromFields(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

} // namespace velmora
