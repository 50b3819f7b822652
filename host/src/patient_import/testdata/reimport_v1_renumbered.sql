--
-- PostgreSQL database dump
--

\restrict Fs34QU7lykU43gVrMZOM67tNp6LdUOMOuj8XNhaAhBQQzapeqkhzx8N2GqgrODm

-- Dumped from database version 15.20 (Debian 15.20-0+deb12u1)
-- Dumped by pg_dump version 15.20 (Debian 15.20-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: e2_pat; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_pat (
    pat_id integer NOT NULL,
    pat_lastname character varying(80),
    pat_firstname character varying(80),
    pat_chartno character varying(20),
    pat_gender character varying(10),
    pat_birthdate date,
    pat_phone character varying(30),
    pat_mobile character varying(30),
    pat_address text,
    pat_socialid character varying(40),
    pat_registered_datetime timestamp without time zone,
    pat_last_access timestamp without time zone
);


ALTER TABLE public.e2_pat OWNER TO postgres;

--
-- Name: e2_pat_pat_id_seq; Type: SEQUENCE; Schema: public; Owner: postgres
--

CREATE SEQUENCE public.e2_pat_pat_id_seq
    AS integer
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


ALTER TABLE public.e2_pat_pat_id_seq OWNER TO postgres;

--
-- Name: e2_pat_pat_id_seq; Type: SEQUENCE OWNED BY; Schema: public; Owner: postgres
--

ALTER SEQUENCE public.e2_pat_pat_id_seq OWNED BY public.e2_pat.pat_id;


--
-- Name: e2_pat pat_id; Type: DEFAULT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat ALTER COLUMN pat_id SET DEFAULT nextval('public.e2_pat_pat_id_seq'::regclass);


--
-- Data for Name: e2_pat; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_chartno, pat_gender, pat_birthdate, pat_phone, pat_mobile, pat_address, pat_socialid, pat_registered_datetime, pat_last_access) VALUES (2, 'Martin', 'Jeanne', 'D-001', 'F', '1950-01-02', '01 11 11 11 11', NULL, '12 rue Roquette', NULL, '2012-05-06 10:11:12', NULL);
INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_chartno, pat_gender, pat_birthdate, pat_phone, pat_mobile, pat_address, pat_socialid, pat_registered_datetime, pat_last_access) VALUES (3, 'Bernard', 'Luc', 'D-002', 'M', '1961-07-14', '02 22 22 22 22', NULL, 'Route de Lyon', '45 ans', '2013-01-01 08:00:00', NULL);
INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_chartno, pat_gender, pat_birthdate, pat_phone, pat_mobile, pat_address, pat_socialid, pat_registered_datetime, pat_last_access) VALUES (4, 'Nguyen', 'Thi', 'D-003', 'F', '1975-03-30', NULL, NULL, NULL, NULL, '2014-02-03 04:05:06', NULL);
INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_chartno, pat_gender, pat_birthdate, pat_phone, pat_mobile, pat_address, pat_socialid, pat_registered_datetime, pat_last_access) VALUES (5, 'O''Brien', 'Seán', 'D-004', 'M', '1988-12-31', '04 44 44 44 44', NULL, NULL, NULL, '2015-06-07 08:09:10', NULL);
INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_chartno, pat_gender, pat_birthdate, pat_phone, pat_mobile, pat_address, pat_socialid, pat_registered_datetime, pat_last_access) VALUES (6, 'Lefèvre', 'Zoé', 'D-005', 'F', '2001-09-11', '05 55 55 55 55', NULL, NULL, NULL, '2016-01-01 00:00:00', NULL);
INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_chartno, pat_gender, pat_birthdate, pat_phone, pat_mobile, pat_address, pat_socialid, pat_registered_datetime, pat_last_access) VALUES (7, 'Lefevre', 'Zoe', 'D-006', 'F', '2001-09-11', NULL, '06 66 66 66 66', 'Rue B', NULL, '2017-01-01 00:00:00', NULL);
INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_chartno, pat_gender, pat_birthdate, pat_phone, pat_mobile, pat_address, pat_socialid, pat_registered_datetime, pat_last_access) VALUES (1, 'Petit', 'Anne', NULL, 'F', '1970-05-05', '07 77 77 77 77', NULL, NULL, NULL, '2018-01-01 00:00:00', NULL);


--
-- Name: e2_pat_pat_id_seq; Type: SEQUENCE SET; Schema: public; Owner: postgres
--

SELECT pg_catalog.setval('public.e2_pat_pat_id_seq', 7, true);


--
-- Name: e2_pat e2_pat_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat
    ADD CONSTRAINT e2_pat_pkey PRIMARY KEY (pat_id);


--
-- PostgreSQL database dump complete
--

\unrestrict Fs34QU7lykU43gVrMZOM67tNp6LdUOMOuj8XNhaAhBQQzapeqkhzx8N2GqgrODm

