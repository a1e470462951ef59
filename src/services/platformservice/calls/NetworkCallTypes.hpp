// The names of the platform service's operations: method paths, and the operation names of the social
// network and the hosting page (those without a slash).
#pragma once

#include <string_view>

namespace services::platformservice::calls {

// Gathers the operation names as compile-time views of string literals, so they need no instance,
// stay valid for the whole run and can be copied freely. They compare by exact, case-sensitive
// text. In a name with slashes the last segment is the action and the segments before it say what
// it acts on. The batchMethodName contract of INetworkCall removes the slashes, so "Game/GetList"
// becomes "GameGetList"; two paths must therefore differ in more than their slashes. Constant
// names often word things differently from their strings, so search by the string when tracing a
// request.
struct NetworkCallTypes {
    // Ads
    static constexpr std::string_view GET_ADS_LIST = "Ads/GetList";

    // Orvena
    static constexpr std::string_view GET_ORVENA = "Orvena/Get";
    // GET_ORVENA's text is a prefix of this one, so the two are told apart only by comparing whole
    // names, not by a prefix test.
    static constexpr std::string_view GET_ORVENA_BASE = "Orvena/GetBase";

    // OrvenaCounter
    static constexpr std::string_view GET_ORVENA_COUNTER_BY_KEYS = "OrvenaCounter/GetList";
    // Four counter groups end in "Increase"; only the first segment tells them apart, so the last
    // segment alone does not identify the operation.
    static constexpr std::string_view INCREASE_ORVENA_COUNTER = "OrvenaCounter/Increase";

    // Category
    static constexpr std::string_view GET_CATEGORIES = "Category/GetList";

    // Game
    static constexpr std::string_view GET_GAME_LIST = "Game/GetList";
    // Extends the text of GET_GAME_LIST, so a prefix test for that name would also match this one.
    static constexpr std::string_view GET_GAME_LIST_WITH_DATA = "Game/GetListWithData";
    // Ends with the whole text of GET_CATEGORIES, "Category/GetList", yet is a separate operation
    // under Game. Its form without slashes is "GameCategoryGetList".
    static constexpr std::string_view GET_GAME_CATEGORY_LIST = "Game/Category/GetList";

    // GameCounter
    static constexpr std::string_view GET_GAME_COUNTER_BY_KEYS = "GameCounter/GetList";
    static constexpr std::string_view GET_TOP_GAME_COUNTER = "GameCounter/GetTop";
    // The text also occurs inside "UserGameCounter/Increase", so a substring or suffix search
    // finds both counters.
    static constexpr std::string_view INCREASE_GAME_COUNTER = "GameCounter/Increase";

    // GameData
    static constexpr std::string_view LOAD_GAME_DATA = "GameData/Get";
    // "BY_KEYS" appears only in the constant; the path is the plain GetList of its group, as with
    // the gift and tournament lists by keys.
    static constexpr std::string_view LIST_GAME_DATA_BY_KEYS = "GameData/GetList";
    // "User/GameData/Save" contains this text whole; the leading "User/" is all that separates
    // SAVE_USER_DATA from this name.
    static constexpr std::string_view SAVE_GAME_DATA = "GameData/Save";

    // Gift
    static constexpr std::string_view ACCEPT_GIFT = "Gift/Accept";
    static constexpr std::string_view DECLINE_GIFT = "Gift/Decline";
    // A constant that starts with LOAD has a path that ends in "Get", here as in LOAD_GAME_DATA,
    // LOAD_USER_DATA and LOAD_USER_ORVENA_DATA.
    static constexpr std::string_view LOAD_GIFT = "Gift/Get";
    static constexpr std::string_view LIST_GIFTS_BY_KEYS = "Gift/GetList";
    static constexpr std::string_view LIST_GIFTS_BY_STATUS = "Gift/GetListByStatus";
    static constexpr std::string_view PREPARE_GIFT_FREE = "Gift/PrepareFree";
    // The path says "FromUserInventory" where the constant says only FROM_INVENTORY.
    static constexpr std::string_view PREPARE_GIFT_FROM_INVENTORY = "Gift/PrepareFromUserInventory";
    static constexpr std::string_view RECEIVE_GIFTS = "Gift/Receive";
    static constexpr std::string_view SEND_GIFT = "Gift/Send";

    // Leaderboard
    static constexpr std::string_view LEADERBOARD_GET_PAGE = "Leaderboard/GetPage";
    static constexpr std::string_view LEADERBOARD_GET_RANK = "Leaderboard/GetRank";
    static constexpr std::string_view LEADERBOARD_SAVE = "Leaderboard/Save";
    // The words are turned round: INCREMENTAL_SAVE in the constant, "SaveIncremental" in the path.
    // The text also starts with that of LEADERBOARD_SAVE.
    static constexpr std::string_view LEADERBOARD_INCREMENTAL_SAVE = "Leaderboard/SaveIncremental";
    // Nothing in the path mentions friends; the constant alone carries that word. The same text
    // ends UNIVERSAL_LEADERBOARD_GET_HIGH_SCORES.
    static constexpr std::string_view GET_FRIENDS_LEADERBOARD = "Leaderboard/Value/GetList";

    // Matrix
    static constexpr std::string_view GET_MATRIX = "Matrix/GetList";

    // Misc
    static constexpr std::string_view BATCH_CALL = "Misc/BatchExecute";
    // The unit stands only in the constant; the path itself names none.
    static constexpr std::string_view GET_SERVER_TIME_MS = "Misc/GetServerTime";
    static constexpr std::string_view PING = "Misc/Ping";

    // PlayHistory
    static constexpr std::string_view CREATE_PLAY_HISTORY = "PlayHistory/Create";
    static constexpr std::string_view GET_PLAY_HISTORY = "PlayHistory/Get";
    static constexpr std::string_view SAVE_PLAY_HISTORY = "PlayHistory/Save";
    // A separate path from "PlayHistory/Save", although it begins with the same text.
    static constexpr std::string_view SAVE_PLAY_HISTORY_VALUE = "PlayHistory/SaveValue";

    // Promo
    static constexpr std::string_view GET_PROMO_LIST = "Promo/GetList";

    // Rating
    static constexpr std::string_view GET_RATING = "Rating/Get";
    static constexpr std::string_view GET_RATING_PAGE = "Rating/GetPage";
    // The path reads "GetUsers", with neither the rating nor the paging that the constant's name
    // mentions.
    static constexpr std::string_view GET_RATED_USERS_PAGE = "Rating/GetUsers";
    static constexpr std::string_view RESET_RATING = "Rating/Reset";
    static constexpr std::string_view SAVE_RATING = "Rating/Save";
    static constexpr std::string_view GET_RATING_LIST_FOR_USER = "Rating/GetListForUser";

    // Tournament
    static constexpr std::string_view GET_TOURNAMENT_BY_KEY = "Tournament/Get";
    static constexpr std::string_view GET_TOURNAMENT_BY_KEYS = "Tournament/GetList";
    // The path says only that the list is filtered; that the filter is a date comes from the
    // constant's name.
    static constexpr std::string_view GET_TOURNAMENTS_FILTERED_BY_DATE = "Tournament/GetListFiltered";
    static constexpr std::string_view GET_TOURNAMENT_WINNERS = "Tournament/Winner/GetList";
    // Shares "Tournament/Winner/" with GET_TOURNAMENT_WINNERS; the last segment decides between
    // "GetList" and "GetTournaments".
    static constexpr std::string_view GET_WINNING_TOURNAMENTS_BY_USER = "Tournament/Winner/GetTournaments";

    // UniversalLeaderboard
    static constexpr std::string_view UNIVERSAL_LEADERBOARD_POINTS_DELETE = "UniversalLeaderboard/DeletePoints";
    static constexpr std::string_view UNIVERSAL_LEADERBOARD_GET_PAGE = "UniversalLeaderboard/GetPage";
    static constexpr std::string_view UNIVERSAL_LEADERBOARD_GET_RANK = "UniversalLeaderboard/GetRank";
    // Contains "Leaderboard/SaveIncremental" whole, so a search for the plain leaderboard's path
    // also hits this one.
    static constexpr std::string_view UNIVERSAL_LEADERBOARD_INCREMENTAL_SAVE = "UniversalLeaderboard/SaveIncremental";
    // POINTS_SAVE and POINTS_DELETE put the noun first, while their paths put the verb first:
    // "SavePoints" and "DeletePoints".
    static constexpr std::string_view UNIVERSAL_LEADERBOARD_POINTS_SAVE = "UniversalLeaderboard/SavePoints";
    static constexpr std::string_view UNIVERSAL_LEADERBOARD_GET_HIGH_SCORES = "UniversalLeaderboard/Value/GetList";

    // UserOrvenaCounter
    static constexpr std::string_view GET_USER_ORVENA_COUNTER = "UserOrvenaCounter/GetList";
    static constexpr std::string_view INCREASE_USER_ORVENA_COUNTER = "UserOrvenaCounter/Increase";

    // UserGameCounter
    static constexpr std::string_view GET_USER_GAME_COUNTER = "UserGameCounter/GetList";
    // Without slashes this is "UserGameCounterIncrease", which a path "User/GameCounter/Increase"
    // would give as well, so adding such a path would make the two batch names equal.
    static constexpr std::string_view INCREASE_USER_GAME_COUNTER = "UserGameCounter/Increase";

    // User
    static constexpr std::string_view LIST_USERS_BY_EXTERNAL_IDS = "User/GetList";
    // Only the internal ids are named in a path; the list by external ids is the plain
    // "User/GetList", which is also a prefix of this text.
    static constexpr std::string_view LIST_USERS_BY_INTERNAL_IDS = "User/GetListByInternalIds";
    static constexpr std::string_view SAVE_USER_PROFILE_HISTORY = "User/UserProfileHistory/Save";
    static constexpr std::string_view GET_USER_GAME_STATISTICS = "User/GameStatistic/Get";
    static constexpr std::string_view GET_USER_ORVENA_STATISTICS = "User/OrvenaStatistic/Get";

    // User/Info
    static constexpr std::string_view GET_USER_ORVENA_INFO = "User/Info/Get";
    // The group's paths say just "Info", while its constants say ORVENA_INFO.
    static constexpr std::string_view GET_USER_ORVENA_INFO_BY_LIST = "User/Info/GetList";
    static constexpr std::string_view SAVE_USER_ORVENA_INFO = "User/Info/Save";
    // Begins with the text of SAVE_USER_ORVENA_INFO, so the ending "Unique" is what selects this
    // operation.
    static constexpr std::string_view SAVE_USER_ORVENA_INFO_UNIQUE = "User/Info/SaveUnique";

    // User/OrvenaData
    static constexpr std::string_view LOAD_USER_ORVENA_DATA = "User/OrvenaData/Get";
    static constexpr std::string_view LIST_USER_ORVENA_DATA_BY_KEYS = "User/OrvenaData/GetList";
    static constexpr std::string_view SAVE_USER_ORVENA_DATA = "User/OrvenaData/Save";

    // User/GameData
    static constexpr std::string_view DELETE_USER_GAME_DATA = "User/GameData/Delete";
    // USER_DATA in a constant stands for the path group "User/GameData"; the Orvena data of a user
    // has its own group above.
    static constexpr std::string_view LOAD_USER_DATA = "User/GameData/Get";
    static constexpr std::string_view LIST_USER_DATA_BY_KEYS = "User/GameData/GetList";
    // Easy to mix up with LIST_USER_DATA_BY_KEYS: the plural moves from the key to the users, and
    // the path changes from "GetList" to "GetListByKey".
    static constexpr std::string_view LIST_USERS_DATA_BY_KEY = "User/GameData/GetListByKey";
    static constexpr std::string_view LIST_USER_GAME_DATA_BY_KEY_AND_USER = "User/GameData/GetListByKeyAndUser";
    // The constant puts keys before users; the path puts users before keys.
    static constexpr std::string_view LIST_USER_GAME_DATA_BY_KEYS_AND_USERS = "User/GameData/GetListByUsersAndKeys";
    static constexpr std::string_view SAVE_USER_DATA = "User/GameData/Save";

    // User/Inventory
    static constexpr std::string_view GET_INVENTORY = "User/Inventory/GetAll";
    // The path ends in "GetCategory" and does not mention the key.
    static constexpr std::string_view GET_INVENTORY_BY_CATEGORY_KEY = "User/Inventory/GetCategory";
    static constexpr std::string_view SAVE_INVENTORY_BY_KEY = "User/Inventory/Save";
    static constexpr std::string_view SAVE_INVENTORY_BY_LIST = "User/Inventory/SaveList";
    static constexpr std::string_view UPDATE_INVENTORY_PAYLOAD = "User/Inventory/SavePayload";
    // This text is a prefix of the other "Get" paths of the group, namely GetAll, GetCategory and
    // GetList.
    static constexpr std::string_view GET_INVENTORY_BY_KEY = "User/Inventory/Get";
    static constexpr std::string_view GET_INVENTORY_BY_KEYS = "User/Inventory/GetList";

    // User/SharedInventory
    static constexpr std::string_view GET_SHARED_INVENTORY_BY_KEYS = "User/SharedInventory/GetList";
    static constexpr std::string_view GET_SHARED_INVENTORY_BY_POOL = "User/SharedInventory/GetListFromPool";
    // Adds "Type" to the path of GET_SHARED_INVENTORY_BY_POOL; the two are otherwise equal, so a
    // shortened string would name the other operation.
    static constexpr std::string_view GET_SHARED_INVENTORY_BY_POOL_TYPE = "User/SharedInventory/GetListFromPoolType";
    static constexpr std::string_view SAVE_SHARED_INVENTORY = "User/SharedInventory/Save";
    static constexpr std::string_view GET_SHARED_INVENTORY_BY_KEY = "User/SharedInventory/Get";

    // User/PublicInventory
    static constexpr std::string_view USER_PUBLIC_INVENTORY_GET_LIST = "User/PublicInventory/GetAll";
    // GiveTo and TakeFrom exist only in this group, not under "User/Inventory" or
    // "User/SharedInventory".
    static constexpr std::string_view USER_PUBLIC_INVENTORY_GIVE_TO = "User/PublicInventory/GiveTo";
    static constexpr std::string_view USER_PUBLIC_INVENTORY_PUBLISH = "User/PublicInventory/Publish";
    static constexpr std::string_view USER_PUBLIC_INVENTORY_TAKE_FROM = "User/PublicInventory/TakeFrom";

    // ABTest
    static constexpr std::string_view AB_TEST_ASSIGN_USER_TO_GROUP = "ABTest/AssignUserToGroup";
    static constexpr std::string_view AB_TEST_GET = "ABTest/Get";
    static constexpr std::string_view AB_TEST_GET_LIST = "ABTest/GetList";
    // The path has three segments, and its form without slashes is "ABTestUserGroupGet".
    static constexpr std::string_view AB_TEST_USER_GROUP_GET = "ABTest/UserGroup/Get";
    static constexpr std::string_view AB_TEST_USER_TEST_GET_LIST = "ABTest/UserTest/GetList";

    // Message
    static constexpr std::string_view MESSAGE_SEND = "Message/Send";
    static constexpr std::string_view MESSAGE_ACCEPT = "Message/Accept";
    static constexpr std::string_view MESSAGE_CANCEL = "Message/Cancel";
    static constexpr std::string_view MESSAGE_REJECT = "Message/Reject";
    static constexpr std::string_view MESSAGE_GET_LIST_SENT = "Message/GetListSent";
    static constexpr std::string_view MESSAGE_GET_LIST_RECEIVED = "Message/GetListReceived";

    // UserAchievement
    static constexpr std::string_view SAVE_USER_ACHIEVEMENT = "UserAchievement/Save";
    static constexpr std::string_view DELETE_USER_ACHIEVEMENT = "UserAchievement/Delete";
    static constexpr std::string_view LIST_USER_ACHIEVEMENTS = "UserAchievement/GetList";

    // GameAchievement
    static constexpr std::string_view GET_GAME_ACHIEVEMENT_BY_URL = "GameAchievement/GetByUrl";
    static constexpr std::string_view LIST_GAME_ACHIEVEMENTS = "GameAchievement/GetList";

    // UserGameScore
    static constexpr std::string_view SAVE_USER_GAME_SCORE = "UserGameScore/Save";
    static constexpr std::string_view DELETE_USER_GAME_SCORE = "UserGameScore/Delete";
    static constexpr std::string_view LIST_USER_GAME_SCORE = "UserGameScore/GetList";

    // Asset
    static constexpr std::string_view GET_BY_TYPE_BY_KEY = "Asset/GetByTypeByKey";
    // Constants of this group lack the word ASSET, so GET_BY_TYPE and its relatives can be
    // recognised as asset operations only by their strings.
    static constexpr std::string_view GET_BY_TYPE_BY_GROUP_BY_KEY = "Asset/GetByTypeByGroupByKey";
    static constexpr std::string_view GET_BY_TYPE_BY_GROUP = "Asset/GetByTypeByGroup";
    static constexpr std::string_view GET_BY_TYPE = "Asset/GetByType";
    static constexpr std::string_view GET_BY_KEYS = "Asset/GetByKeys";
    // Differs from GET_BY_TYPE_BY_GROUP_BY_KEY by the final "s" alone, in the constant and in the
    // path.
    static constexpr std::string_view GET_BY_TYPE_BY_GROUP_BY_KEYS = "Asset/GetByTypeByGroupByKeys";
    static constexpr std::string_view GET_BY_TYPE_BY_KEYS = "Asset/GetByTypeByKeys";

    // Security
    static constexpr std::string_view GET_TRANSACTION_UNIQ_ID = "Security/TransactionUniqIdGet";

    // The social network and the hosting page
    static constexpr std::string_view APP_REQUEST = "appRequest";
    // Names from here on have no slash, so removing slashes leaves them unchanged.
    static constexpr std::string_view APP_REQUESTS_LIST = "appRequestsList";
    static constexpr std::string_view APP_REQUEST_GET = "appRequestGet";
    static constexpr std::string_view APP_REQUEST_DELETE = "appRequestDelete";
    // Letter case varies within this group: this name starts with a capital, "appRequest" does
    // not. Comparison is case-sensitive, so keep each spelling as it is.
    static constexpr std::string_view MULTI_QUERY = "MultiQuery";
    static constexpr std::string_view GET_USER_INFO = "GetUserInfo";
    static constexpr std::string_view GET_FRIENDS_COUNT = "GetFriendsCount";
    static constexpr std::string_view GET_FRIENDS_NOT_APP = "GetFriendsNotApp";
    static constexpr std::string_view GET_ALL_FRIENDS = "GetAllFriends";
    static constexpr std::string_view ADD_NEWS_WITH_TIMEOUT = "addNewsWithTimeout";
    static constexpr std::string_view RESET_ADD_NEWS_WITH_TIMEOUT = "resetAddNewsWithTimeout";
    static constexpr std::string_view ADD_NEWS_TO_USER = "addNewsToUser";
    static constexpr std::string_view USER_ACTION_OBJECT_SAVE = "userActionObjectSave";
    static constexpr std::string_view USER_ACTION_OBJECT_DELETE = "userActionObjectDelete";
    static constexpr std::string_view USER_ACTION_OBJECT_GET_LIST = "userActionObjectGetList";
    // The word order differs: ADD_FRIENDS in the constant, "FriendsAdd" in the string.
    static constexpr std::string_view SHOW_ADD_FRIENDS = "showFriendsAdd";
    static constexpr std::string_view GET_USER_ACCESS_TOKEN = "getUserAccessToken";
    static constexpr std::string_view ACCQUIRE_PERMISSION = "accquirePermission";
    static constexpr std::string_view ASK_PERMISSION = "askPermission";
};

}  // namespace services::platformservice::calls
