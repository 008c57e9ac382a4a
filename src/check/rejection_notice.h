// The rejection notice: its fixed texts (code page 932 bytes), the list of
// refused entries it shows, and the box.
#pragma once

#include <string>
#include <vector>

// なんか駄目です。。。\r\n送信先を見直すか、設定(Quorvex.conf)を見直してください。
extern const char NOTICE_GENERIC_TEXT[];
// 許可されていないアドレス(
extern const char NOTICE_LIST_PREFIX[];
// )があります。。。\r\n
extern const char NOTICE_LIST_SUFFIX[];
// 送信先を見直すか、設定(Quorvex.conf)を見直してください。
extern const char NOTICE_ADVICE[];
extern const char NOTICE_CAPTION[];

// The entries of a refusal as the notice lists them: each followed by
// ENTRY_SEPARATOR, nothing between them.
std::string listedEntriesText(const std::vector<std::string>& listed);

// The text of the notice for the given refused entries (each followed by a
// line feed): the general text when there are none, else the listing.
std::string buildNoticeText(const std::string& rejected);

// The entries of the refusal whose notice is about to be shown, in the form
// of listedEntriesText. Written by checkRecipients alone, emptied by
// showRejectionNotice; empty between two checks.
extern std::string rejectedAddresses;

// Shows the notice for rejectedAddresses and empties it afterwards.
void showRejectionNotice();
