#pragma once

#include <string>

namespace tt {

// The maker's page of the app store. The id is percent-encoded (every byte but the unreserved
// characters A-Z a-z 0-9 - . _ ~), so that no id can change the address beyond its query value.
std::string developerPageUrl(const std::string& developerId);
std::string percentEncode(const std::string& value);

}  // namespace tt
