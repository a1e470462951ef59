// libFuzzer target: hostile graph replies shaped into social user records, and hosting-page answers read by the
// request helper, the load and save requests and unescape. Nothing may throw, and unescape always gives valid
// UTF-8 that escapes and unescapes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/common/util/Utf16.hpp"
#include "core/records/JsonText.hpp"
#include "services/platformservice/bridge/EcmaEscape.hpp"
#include "services/platformservice/bridge/LoadDataRequest.hpp"
#include "services/platformservice/bridge/RequestHelper.hpp"
#include "services/platformservice/bridge/SaveDataRequest.hpp"
#include "services/social/graph/GetAppFriendsNetworkCall.hpp"
#include "services/social/graph/GetInvitableFriendsNetworkCall.hpp"
#include "services/social/graph/GetUserInfoNetworkCall.hpp"
#include "services/social/graph/GetUsersInfoNetworkCall.hpp"
#include "services/social/graph/GetUsersPicturesNetworkCall.hpp"
#include "services/social/graph/SocialUserDataList.hpp"

namespace {

using services::platformservice::bridge::EcmaEscape;
using services::platformservice::bridge::RequestHelper;
namespace graph = services::social::graph;

void shapeGraphReply(const std::string& text) {
    nlohmann::ordered_json reply;
    try {
        reply = core::records::JsonText::read(text);
    } catch (const std::exception&) {
        return;
    }
    const std::optional<std::string> login = std::string("10");
    (void)graph::GetUserInfoNetworkCall::shape(reply, login);
    (void)graph::GetAppFriendsNetworkCall::shape(reply, login, true);
    (void)graph::GetAppFriendsNetworkCall::shape(reply, std::nullopt, false);
    (void)graph::GetInvitableFriendsNetworkCall::shape(reply);
    auto friends = graph::GetUsersInfoNetworkCall::shape(reply, std::make_shared<graph::SocialUserDataList>());
    (void)graph::GetUsersPicturesNetworkCall::shape(reply, friends);
}

void readPageAnswer(const std::string& text) {
    const std::string plain = EcmaEscape::unescape(text);
    if (core::common::util::Utf16::toUtf8(core::common::util::Utf16::fromUtf8(plain)) != plain) std::abort();
    if (EcmaEscape::unescape(EcmaEscape::escape(plain)) != plain) std::abort();

    (void)RequestHelper::parseCallBack(text);
    (void)RequestHelper::parseServerMessage(text);
    (void)RequestHelper::parseAnswer(text);
    // Without a manager the requests read the answer and complete, never successful on a digest.
    auto load = std::make_shared<services::platformservice::bridge::LoadDataRequest>();
    load->externalCallBack(text);
    if (!load->completed() || load->successed()) std::abort();
    auto save = std::make_shared<services::platformservice::bridge::SaveDataRequest>(text);
    save->externalCallBack(text);
    if (!save->completed()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    shapeGraphReply(text);
    readPageAnswer(text);
    return 0;
}
