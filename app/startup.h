#pragma once

namespace startup {

// Settles what Qt reads from the environment before the application object is made:
// the dialog draws with the raster engine only, so Qt's xcb platform is told not to
// load a GL driver at show() (some 50 ms and 50 MiB under X). A value the user's
// environment already set, even an empty one, is left as it is.
void skipUnusedGraphicsIntegration();

} // namespace startup
