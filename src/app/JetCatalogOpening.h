#pragma once

#include <QString>

class QWidget;

namespace korvel::ui {
struct AppContext;
}

namespace korvel::app {

// A catalog file chosen to open ("Datenbank wechseln", or the catalog a start names) that is
// a Jet catalog from Windows: the user is asked whether to convert it; the conversion runs
// under a progress window and the new catalog is remembered for that Jet file, so that the
// next time the catalog converted before is offered instead of converting twice. The Jet file
// is never written to.
class JetCatalogOpening
{
  public:
    JetCatalogOpening(ui::AppContext& context, QWidget* parent);

    // The catalog of ours to open in the Jet file's place: the one converted just now or
    // before. "" when the user said "Nein" or the conversion failed (the failure was shown).
    QString catalogFor(const QString& jetPath);

    // After the switch to a catalog converted just now: tells where it lies and what came
    // over. Nothing when the last catalogFor() offered an earlier conversion.
    void tellConverted();

  private:
    QString convert(const QString& jetPath, const QString& target);

    ui::AppContext& m_ctx;
    QWidget* m_parent;
    QString m_converted; // the path converted by the last catalogFor(), with its summary
    QString m_summary;
};

} // namespace korvel::app
