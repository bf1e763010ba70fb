#include "server/service/ServerServices.h"

namespace orvane::server {

ServerServices::ServerServices(ServerContext& context, Dispatcher& dispatcher)
    : m_topics(context.relay),
      m_cluster(m_topics, context.clients, context.activity),
      m_routes(m_topics, m_cluster, dispatcher),
      m_tests(context),
      m_login(context),
      m_passwords(context),
      m_scores(context),
      m_progress(context),
      m_pictures(context),
      m_chat(context, m_cluster),
      m_helpDesk(context),
      m_operator(context),
      m_gradebook(context),
      m_userAdmin(context),
      m_userManager(context),
      m_serverView(context) {
  m_tests.Register(dispatcher);
  m_login.Register(dispatcher);
  m_passwords.Register(dispatcher);
  m_scores.Register(dispatcher);
  m_progress.Register(dispatcher);
  m_pictures.Register(dispatcher);
  m_chat.Register(m_routes);
  m_helpDesk.Register(dispatcher);
  m_gradebook.Register(dispatcher);
  m_userAdmin.Register(dispatcher);
  m_userManager.Register(dispatcher);
  m_serverView.Register(dispatcher);
}

}  // namespace orvane::server
