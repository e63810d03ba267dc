/*
 * Turns longitude and latitude into metres on a plan, and back, through one PROJ pipeline built
 * from the centre's coordinates. The factory hands it out as a shared pointer to the interface, so
 * callers never see PROJ types. Each object owns a context and the projection made in it, from
 * constructor to destructor.
 */
#include "cli/site/proj_projection.hpp"

#include <proj.h>

#include <locale>
#include <sstream>
#include <string>
#include <utility>

namespace cli {
namespace {

class ProjProjection final : public plan::LocalProjection {
 public:
  ProjProjection(double centreLongitude, double centreLatitude)
      : LocalProjection(centreLongitude, centreLatitude), context_(proj_context_create()) {
    std::ostringstream definition;
    // The classic locale keeps the decimal point a point whatever the global locale, since PROJ
    // would misread a comma. Seventeen digits carry a double without loss.
    definition.imbue(std::locale::classic());
    definition.precision(17);
    definition << "+proj=aeqd +lat_0=" << centreLatitude << " +lon_0=" << centreLongitude
               << " +ellps=WGS84 +units=m";
    projection_ = proj_create(context_, definition.str().c_str());
    if (projection_ == nullptr) {
      const std::string why = proj_context_errno_string(context_, proj_context_errno(context_));
      // A constructor that throws gets no destructor call, so the context is freed here, after its
      // error text is copied.
      proj_context_destroy(context_);
      throw plan::SiteFileError("no local projection: " + why);
    }
  }
  ~ProjProjection() override {
    // The projection goes before the context it was made in.
    proj_destroy(projection_);
    proj_context_destroy(context_);
  }
  // A copy would destroy both handles a second time.
  ProjProjection(const ProjProjection&) = delete;
  ProjProjection& operator=(const ProjProjection&) = delete;

  site::Point toPlan(double longitude, double latitude) const override {
    // PROJ takes and gives angles in radians, longitude first.
    const PJ_COORD out =
        proj_trans(projection_, PJ_FWD, proj_coord(proj_torad(longitude), proj_torad(latitude), 0, 0));
    return {out.xy.x, out.xy.y};
  }

  std::pair<double, double> toLonLat(site::Point plan) const override {
    const PJ_COORD out = proj_trans(projection_, PJ_INV, proj_coord(plan.x(), plan.y(), 0, 0));
    return {proj_todeg(out.lp.lam), proj_todeg(out.lp.phi)};
  }

 private:
  PJ_CONTEXT* context_;
  PJ* projection_ = nullptr;
};

}  // namespace

std::shared_ptr<const plan::LocalProjection> makeLocalProjection(double centreLongitude,
                                                                 double centreLatitude) {
  return std::make_shared<ProjProjection>(centreLongitude, centreLatitude);
}

}  // namespace cli
