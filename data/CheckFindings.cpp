#include "data/CheckFindings.h"

#include "data/DbError.h"
#include "data/Statement.h"

QStringList checkFindings(sqlite3* db, const QString& check) {
    QStringList findings;
    try {
        Statement pragma(db, check);
        while (pragma.step()) {
            for (const QString& line : pragma.column(0).text().split(QLatin1Char('\n'))) {
                if (!line.startsWith(QLatin1String("*** in database"))) {
                    findings << line;
                }
            }
        }
    } catch (const DbError& e) {
        // Findings gathered before the failure are dropped, so only the reason remains.
        findings = QStringList{e.message()};
    }
    return findings;
}
