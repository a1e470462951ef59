// Texts on their way to the social network (an optional substitution) and share links (an optional encryption of
// their parameters); static. The slots share the objects they are given.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace services::social::util {

class FacebookSocialUtility {
public:
    class Substitution {
    public:
        virtual ~Substitution() = default;
        [[nodiscard]] virtual std::string process(const std::string& text) = 0;
    };
    class Encryption {
    public:
        virtual ~Encryption() = default;
        [[nodiscard]] virtual std::string encrypt(const std::string& text) = 0;
    };

    static void initialize(std::shared_ptr<Substitution> substitution, std::shared_ptr<Encryption> encryption);
    /// The substitution's result; without one, the warning line and the text unchanged.
    [[nodiscard]] static std::string substitute(const std::string& str);
    /// The encryption's result; without one, the warning line and the text unchanged.
    [[nodiscard]] static std::string encrypt(const std::string& str);
    /// Every member's value becomes substitute of its text form, in place; returns oData.
    static nlohmann::ordered_json& processStrings(nlohmann::ordered_json& oData);
    /// {text, href}, or none for an empty link. Parameters are {paramName, paramValue} objects.
    [[nodiscard]] static std::optional<nlohmann::ordered_json> createUrl(const std::string& sLink,
                                                                         const std::string& sLinkDesc,
                                                                         nlohmann::ordered_json actionLinksParams,
                                                                         const std::string& sRSLink);
    /// The JSON text of [createUrl(...)].
    [[nodiscard]] static std::string createUrlJSON(const std::string& sLink, const std::string& sLinkDesc,
                                                   nlohmann::ordered_json actionLinksParams,
                                                   const std::string& sRSLink);
    /// [{name: substitute(sLinkDesc), link}], or none for an empty link.
    [[nodiscard]] static std::optional<nlohmann::ordered_json> createUrlJSONFeed(
        const std::string& sLink, const std::string& sLinkDesc, nlohmann::ordered_json actionLinksParams,
        const std::string& sRSLink);
    /// One text member per attribute of the element.
    [[nodiscard]] static nlohmann::ordered_json xmlToObjectFlat(const pugi::xml_node& xmlData);
    /// True when the part before the first "://" does not contain "http".
    [[nodiscard]] static bool isRelativePath(const std::string& sPath);
    /// Empties both slots.
    static void destroy();

private:
    [[nodiscard]] static std::string linkAddress(const std::string& sLink, nlohmann::ordered_json& actionLinksParams,
                                                 const std::string& sRSLink);
};

}  // namespace services::social::util
