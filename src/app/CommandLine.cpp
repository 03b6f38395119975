/*
 * Serves the program's windowless modes. isWindowless lets the caller decide before any window
 * system is set up. run then either prints help or converts a Jet catalog, writing results to out
 * and failures to err, and returns the exit code. Only the first argument picks the mode.
 */
#include "app/CommandLine.h"

#include "common/Error.h"
#include "jet/JetConversion.h"

#include <QTextStream>

#include <exception>

namespace korvel::app::CommandLine {

namespace {
const QString kConvert = QStringLiteral("--convert");
const QStringList kHelp = {QStringLiteral("--help"), QStringLiteral("-h")};
} // namespace

bool isWindowless(const QStringList& arguments)
{
    // Only the first argument decides, so "--convert" followed by the wrong number of paths still
    // counts as windowless, and run reports the usage line for it.
    return !arguments.isEmpty() &&
           (arguments.first() == kConvert || kHelp.contains(arguments.first()));
}

QString helpText()
{
    return QStringLiteral(
        "Aufruf:\n"
        "  dvdkorvel [opendb=KATALOG]\n"
        "  dvdkorvel --convert ALT.mdb NEU.mdb\n"
        "  dvdkorvel --help\n"
        "\n"
        "  opendb=KATALOG             öffnet diesen Katalog statt des zuletzt benutzten\n"
        "  --convert ALT.mdb NEU.mdb  wandelt einen Katalog im Access-Format (Jet) ohne\n"
        "                             Fenster in einen neuen Katalog NEU.mdb um; ALT.mdb\n"
        "                             bleibt unverändert, eine vorhandene NEU.mdb wird nicht\n"
        "                             überschrieben\n"
        "  --help                     zeigt diese Hilfe\n");
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (!arguments.isEmpty() && kHelp.contains(arguments.first())) {
        out << helpText();
        out.flush();
        return 0;
    }
    // Anything else gets the short usage line and exit code 1. This covers an empty list and
    // "--convert" with fewer or more than two paths.
    if (arguments.size() != 3 || arguments.first() != kConvert) {
        err << QStringLiteral("Aufruf: dvdkorvel --convert ALT.mdb NEU.mdb\n");
        err.flush();
        return 1;
    }
    // An Error carries a message meant for the user and is printed as it is. Any other
    // std::exception gets a German prefix. Both fall through to the flush and exit code 1.
    try {
        const jet::ConversionSummary summary = jet::convertJetCatalog(arguments[1], arguments[2]);
        out << jet::summaryText(summary) << u'\n';
        out.flush();
        return 0;
    } catch (const Error& e) {
        err << e.message() << u'\n';
    } catch (const std::exception& e) {
        err << QStringLiteral("Die Umwandlung ist fehlgeschlagen: ")
            << QString::fromLocal8Bit(e.what()) << u'\n';
    }
    err.flush();
    return 1;
}

} // namespace korvel::app::CommandLine
