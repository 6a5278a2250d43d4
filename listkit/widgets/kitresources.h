#pragma once
// Makes the window kit's own pictures (tip icon, busy animation) available
// as ":/..." resources; the kit is a static library, so its resources are
// brought in by this call. Cheap to call more than once.
void InitKitResources();
