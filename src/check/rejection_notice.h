// The rejection notice: its fixed texts (code page 932 bytes) and the box.
#pragma once

#include <string>

// なんか駄目です。。。\r\n送信先を見直すか、設定(Quorvex.conf)を見直してください。
extern const char NOTICE_GENERIC_TEXT[];
// 許可されていないアドレス(
extern const char NOTICE_LIST_PREFIX[];
// )があります。。。\r\n
extern const char NOTICE_LIST_SUFFIX[];
// 送信先を見直すか、設定(Quorvex.conf)を見直してください。
extern const char NOTICE_ADVICE[];
extern const char NOTICE_CAPTION[];

// The text of the notice for the given refused entries (each followed by a
// line feed): the general text when there are none, else the listing.
std::string buildNoticeText(const std::string& rejected);

// Shows the notice for rejectedAddresses and empties it afterwards.
void showRejectionNotice();
