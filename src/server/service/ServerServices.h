#pragma once

#include "server/service/ChatService.h"
#include "server/service/Cluster.h"
#include "server/service/Dispatcher.h"
#include "server/service/GradebookService.h"
#include "server/service/HelpDeskService.h"
#include "server/service/LoginService.h"
#include "server/service/OperatorService.h"
#include "server/service/PasswordService.h"
#include "server/service/PictureService.h"
#include "server/service/ProgressService.h"
#include "server/service/ScoreService.h"
#include "server/service/ServerContext.h"
#include "server/service/ServerViewFeed.h"
#include "server/service/TestService.h"
#include "server/service/UserAdminService.h"
#include "server/service/UserManagerFeed.h"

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
