#pragma once

#include <QTextDocument>

namespace korvel::detail {

// The user's comment as rich text. Pictures in it come from local files only: an address
// on the network is never fetched, the picture just stays away.
class LocalHtmlDocument : public QTextDocument
{
  public:
    explicit LocalHtmlDocument(QObject* parent = nullptr);

    // Justified text at this width; returns the laid-out height in pixels.
    int layOut(int width);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// Whether an address in the comment names a local file (a plain path or a file: URL).
bool isLocalPicture(const QUrl& name);

} // namespace korvel::detail
