/*
 * Supplies the fixed list of 39 genre names, built once and shared by every caller.
 */
#include "store/DefaultGenres.h"

namespace korvel::store {

// Returns a reference to one function-local static list. C++ initialises it on the first call,
// thread-safe, and it lives until the program exits, so callers may keep the reference. The
// reference is const, so a caller that wants to change the names must copy the list first.
const QStringList& defaultGenres()
{
    // Rows read through the store's genres component come back ordered by genre_name, as its
    // design query sets, not in this list's order.
    static const QStringList list{QStringLiteral("Abenteuer"),
                                  QStringLiteral("Action"),
                                  QStringLiteral("Actionkomödie"),
                                  QStringLiteral("Actionthriller"),
                                  QStringLiteral("Anime"),
                                  QStringLiteral("Comedy"),
                                  QStringLiteral("Doku"),
                                  QStringLiteral("Drama"),
                                  QStringLiteral("Epos"),
                                  QStringLiteral("Erotik"),
                                  QStringLiteral("Familie"),
                                  QStringLiteral("Fantasy"),
                                  QStringLiteral("Fantasyepos"),
                                  QStringLiteral("Fantasykomödie"),
                                  QStringLiteral("Historienfilm"),
                                  QStringLiteral("Historiedrama"),
                                  QStringLiteral("Horror"),
                                  QStringLiteral("Horrorkomödie"),
                                  QStringLiteral("Klassiker"),
                                  QStringLiteral("Komödie"),
                                  QStringLiteral("Krieg"),
                                  QStringLiteral("Liebe"),
                                  QStringLiteral("Liebesdrama"),
                                  QStringLiteral("Liebeskomödie"),
                                  QStringLiteral("Martial Arts"),
                                  QStringLiteral("Musical"),
                                  QStringLiteral("Musik"),
                                  QStringLiteral("Parodie"),
                                  QStringLiteral("Romantik"),
                                  QStringLiteral("Science Fiction"),
                                  QStringLiteral("Serie"),
                                  QStringLiteral("Sport"),
                                  QStringLiteral("Thriller"),
                                  QStringLiteral("Tragikkomödie"),
                                  QStringLiteral("TV"),
                                  QStringLiteral("Western"),
                                  QStringLiteral("Westernkomödie"),
                                  QStringLiteral("Westernparodie"),
                                  QStringLiteral("Zeichentrick")};
    // Every call returns the same object, so callers holding it across catalog switches see the
    // same names.
    return list;
}

} // namespace korvel::store
