/*
 * Makes PolicyMenu known to the registry under the name "PolicyMenu".
 */
#include "ads/register.h"

#include "ads/PolicyMenu.h"

namespace lurk {

void registerAdsFolder(Registry& registry) { registry.add<PolicyMenu>("PolicyMenu"); }

}  // namespace lurk
