/*
 * Builds every service over one context and registers each one with the dispatcher. Members are
 * constructed in declaration order, so the cluster and the attempt recorder exist before the
 * services they are handed to. Registration runs in the constructor body, after all members exist.
 * The chat service registers without the dispatcher.
 */
#include "server/service/ServerServices.h"

namespace orvane::server {

ServerServices::ServerServices(ServerContext& context, Dispatcher& dispatcher)
    : m_cluster(context, dispatcher),
      m_attempts(context),
      m_tests(context),
      m_login(context, m_cluster.logins),
      m_passwords(context),
      m_scores(context),
      m_progress(context, m_attempts),
      m_pictures(context),
      m_chat(context, m_cluster),
      m_helpDesk(context, m_cluster),
      m_operator(context, m_cluster, m_attempts),
      m_gradebook(context),
      m_userAdmin(context, m_cluster.clients),
      m_userManager(context, m_cluster.clients),
      m_serverView(context, m_cluster) {
  m_tests.Register(dispatcher);
  m_login.Register(dispatcher);
  m_passwords.Register(dispatcher);
  m_scores.Register(dispatcher);
  m_progress.Register(dispatcher);
  m_pictures.Register(dispatcher);
  m_chat.Register();
  m_helpDesk.Register(dispatcher);
  m_gradebook.Register(dispatcher);
  m_userAdmin.Register(dispatcher);
  m_userManager.Register(dispatcher);
  m_serverView.Register(dispatcher);
}

}  // namespace orvane::server
