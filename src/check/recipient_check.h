// The plug-in's check of one send, as its send event calls it: the verdict,
// and the rejection notice of a refusal.
#pragma once

#include <string>

// True when the send may go on. The send is judged by the rules of
// send_rules.h, after a configuration file that changed has been read again.
// On a refusal the notice has been shown already: it lists the refused
// entries, or shows the general text. The four texts are the check's own
// copies. Throws only when memory runs out for the notice itself.
bool checkRecipients(std::string from, std::string to, std::string cc, std::string bcc);
