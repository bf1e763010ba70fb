#pragma once

#include "server/service/accounts/LoginService.h"
#include "server/service/accounts/PasswordService.h"
#include "server/service/accounts/UserAdminService.h"
#include "server/service/admin/OperatorService.h"
#include "server/service/admin/ServerViewFeed.h"
#include "server/service/admin/UserManagerFeed.h"
#include "server/service/chat/ChatService.h"
#include "server/service/chat/HelpDeskService.h"
#include "server/service/cluster/Cluster.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/service/testing/AttemptRecorder.h"
#include "server/service/testing/GradebookService.h"
#include "server/service/testing/PictureService.h"
#include "server/service/testing/ProgressService.h"
#include "server/service/testing/ScoreService.h"
#include "server/service/testing/TestService.h"

namespace orvane::server {

/// Every service of the server over one context, each registered with the dispatcher as it is
/// built: the Server's, and the connection fuzz target's, which serves without a socket.
class ServerServices {
 public:
  ServerServices(ServerContext& context, Dispatcher& dispatcher);
  ServerServices(const ServerServices&) = delete;
  ServerServices& operator=(const ServerServices&) = delete;

  /// Answers the operator's control socket.
  OperatorService& Operator() { return m_operator; }

 private:
  Cluster m_cluster;
  AttemptRecorder m_attempts;
  TestService m_tests;
  LoginService m_login;
  PasswordService m_passwords;
  ScoreService m_scores;
  ProgressService m_progress;
  PictureService m_pictures;
  ChatService m_chat;
  HelpDeskService m_helpDesk;
  OperatorService m_operator;
  GradebookService m_gradebook;
  UserAdminService m_userAdmin;
  UserManagerFeed m_userManager;
  ServerViewFeed m_serverView;
};

}  // namespace orvane::server
