#include "finishing/TextOverlay.h"

#include "imaging/Error.h"

namespace limner {

// Text drawing arrives with the font work; until then it says so rather than silently
// dropping the text the user asked for.
void StampText(Bitmap&, const Bitmap&, const StyleSettings&) { throw Error("adding text is not available yet"); }

} // namespace limner
