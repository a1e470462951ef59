// One picture of a widget's assets set: the texture name it is registered under and its file on the server.
#pragma once

#include <string>

namespace services::crosspromo::manifest {

/// Read-only once built.
class CrossPromoImage {
public:
    CrossPromoImage(std::string name, std::string fileName) : name_(std::move(name)), fileName_(std::move(fileName)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& fileName() const { return fileName_; }

private:
    std::string name_;
    std::string fileName_;
};

}  // namespace services::crosspromo::manifest
