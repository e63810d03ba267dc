#pragma once

namespace optics {

// Pixel density across a scene: the horizontal resolution over the width of
// the field, per metre or per foot.
float pixelsPerMetre(float horizontalPixels, float fieldWidthMm);
float pixelsPerFoot(float horizontalPixels, float fieldWidthMm);

// The density a camera gives at a distance in millimetres, through the field
// width exactly as the field of view stores it.
float pixelsPerMetreAt(float horizontalPixels, float sensorWidthMm, float lensMm, float distanceMm);

}  // namespace optics
